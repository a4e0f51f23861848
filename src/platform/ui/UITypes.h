#pragma once
// Small types of the interface: rectangles in screen or canvas units (origin bottom-left, y up)
// and enum fields that data may give by name ("Filled") or by number.
#include "platform/core/Reflection.h"
#include "platform/core/Types.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace tv {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    static Rect MinMax(Vec2 a, Vec2 b) {
        const Vec2 lo = glm::min(a, b), hi = glm::max(a, b);
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 size() const { return {width, height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
    bool Overlaps(const Rect& o) const {
        return o.x < xMax() && o.xMax() > x && o.y < yMax() && o.yMax() > y;
    }
    Rect intersect(const Rect& o) const {
        const Vec2 lo = glm::max(min(), o.min()), hi = glm::min(max(), o.max());
        return {lo.x, lo.y, std::max(0.0f, hi.x - lo.x), std::max(0.0f, hi.y - lo.y)};
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

Color lerpColor(Color a, Color b, float t);
inline Color operator*(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Enum fields in data by name ("Filled") or by number; the names are in order of the numbers.
template <class E, size_t N>
void readEnum(E& v, const nlohmann::json& j, const std::array<const char*, N>& names) {
    v = E(readEnumName(j, names.data(), N));
}

#define TV_ENUM_NAMES(E, ...)                                                                      \
    template <>                                                                                    \
    struct FieldTraits<E> {                                                                        \
        static void read(E& v, const nlohmann::json& j, LoadContext&) {                            \
            static constexpr std::array<const char*, std::size({__VA_ARGS__})> names{__VA_ARGS__}; \
            readEnum(v, j, names);                                                                 \
        }                                                                                          \
    }

}  // namespace tv
