/*
 * Keeps the table of component types by name and turns loosely typed input, JSON values and call
 * arguments, into typed values. Registering a type also adds its operation names to a set shared
 * by all types, which the message check reads together with names declared separately. The JSON
 * readers share the same number checks and report a wrong kind or range by throwing ValueError,
 * while argument conversion and hex colour parsing return false. Object references are resolved
 * through the load context and redirected to the copies after cloning.
 */
#include "platform/core/Reflection.h"

#include "platform/core/Assert.h"
#include "platform/core/GameObject.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <unordered_set>

namespace tv {
namespace {

// Each TypeInfo is held by pointer, so its address stays fixed as types are added; find hands that
// address out and isA compares it. The transparent comparator allows lookup by string_view without
// building a string.
std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>>& registry() {
    static std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> r;
    return r;
}

using NameSet = std::unordered_set<std::string, StringHash, std::equal_to<>>;

NameSet& operationNames() {
    static NameSet names;
    return names;
}

NameSet& declaredMessages() {
    static NameSet names;
    return names;
}

// Adds the element's index to a range error, so 1e39 as the second number reads "[1]: 1e+39 is out
// of range". Callers check the array's size first, as `j[i]` does not.
float component(const nlohmann::json& j, size_t i) {
    if (!j[i].is_number()) throw ValueError("expected numbers");
    try {
        return readFloat(j[i]);
    } catch (const ValueError& e) {
        throw ValueError("[" + std::to_string(i) + "]: " + e.what());
    }
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// Looks only in this type's `fields` and does not follow `base`.
const FieldInfo* TypeInfo::findField(std::string_view fieldName) const {
    for (const auto& f : fields) {
        if (f.name == fieldName) return &f;
    }
    return nullptr;
}

// Walks from this type up through its bases, so a type is also its own kind. Identity is the
// address, not the name.
bool TypeInfo::isA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base) {
        if (t == &other) return true;
    }
    return false;
}

const TypeInfo* TypeRegistry::find(std::string_view name) {
    auto& r = registry();
    auto it = r.find(name);
    return it == r.end() ? nullptr : it->second.get();
}

std::vector<const TypeInfo*> TypeRegistry::all() {
    std::vector<const TypeInfo*> out;
    for (auto& [_, t] : registry()) out.push_back(t.get());
    return out;
}

// The map node copies the name into its key before it takes over the pointer. A duplicate name
// throws before its operations are added, leaving the first registration in place.
TypeInfo& TypeRegistry::add(std::unique_ptr<TypeInfo> info) {
    auto& r = registry();
    auto [it, inserted] = r.emplace(info->name, std::move(info));
    if (!inserted) throw std::logic_error("component type registered twice: " + it->first);
    for (const auto& [opName, _] : it->second->ops) operationNames().insert(opName);
    return *it->second;
}

bool TypeRegistry::hasOperation(std::string_view opName) {
    const auto& names = operationNames();
    return names.find(opName) != names.end();
}

void TypeRegistry::declareMessage(std::string_view opName) {
    declaredMessages().emplace(opName);
}

// A declared name passes even when no registered type has an operation for it.
bool TypeRegistry::isMessageName(std::string_view opName) {
    const auto& declared = declaredMessages();
    return hasOperation(opName) || declared.find(opName) != declared.end();
}

void reportUnknownOperation(std::string_view call, std::string_view opName, std::string_view owner) {
    // Where the assertion lets execution continue, the error is logged once for each pair of owner
    // and operation. `call` is not part of that key, so the same name reached through another call
    // stays quiet.
    TV_ASSERT(false, "{}('{}'): no such operation {}", call, opName, owner);
    static std::set<std::string, std::less<>> reported;
    if (!reported.insert(fmt::format("{} {}", owner, opName)).second) return;
    log::error("core", "{}('{}'): no such operation {}", call, opName, owner);
}

void checkMessageName(std::string_view opName) {
    if (!TypeRegistry::isMessageName(opName))
        reportUnknownOperation("message", opName, "on any component type");
}

// Converts between the simple number kinds and otherwise needs an exact match. On false, `out`
// keeps its old value.
bool convertArg(const Value& in, ArgKind want, Value& out) {
    switch (want) {
        case ArgKind::None:
            out = std::monostate{};
            return true;
        case ArgKind::Int:
            if (auto* i = std::get_if<int>(&in)) return out = *i, true;
            // Drops the fraction towards zero: 2.9 becomes 2 and -2.9 becomes -2.
            if (auto* f = std::get_if<float>(&in)) return out = int(*f), true;
            if (auto* b = std::get_if<bool>(&in)) return out = int(*b), true;
            return false;
        // A bool is refused here although Int accepts one; likewise Bool below takes an int but
        // not a float.
        case ArgKind::Float:
            if (auto* f = std::get_if<float>(&in)) return out = *f, true;
            if (auto* i = std::get_if<int>(&in)) return out = float(*i), true;
            return false;
        case ArgKind::Bool:
            if (auto* b = std::get_if<bool>(&in)) return out = *b, true;
            if (auto* i = std::get_if<int>(&in)) return out = (*i != 0), true;
            return false;
        case ArgKind::String:
            if (auto* s = std::get_if<std::string>(&in)) return out = *s, true;
            return false;
        case ArgKind::Object:
            if (auto* o = std::get_if<GameObject*>(&in)) return out = *o, true;
            return false;
        case ArgKind::FloatPair:
            if (auto* p = std::get_if<Vec2>(&in)) return out = *p, true;
            return false;
    }
    return false;
}

std::string describe(const Value& v) {
    return std::visit(
        [](const auto& x) -> std::string {
            using X = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<X, std::monostate>) {
                return "nothing";
            } else if constexpr (std::is_same_v<X, std::string>) {
                return "\"" + x + "\"";
            } else if constexpr (std::is_same_v<X, bool>) {
                return x ? "true" : "false";
            } else if constexpr (std::is_same_v<X, GameObject*>) {
                // A null pointer is a valid held value, so it is tested before the name is read.
                return x ? "object '" + x->name() + "'" : "no object";
            } else if constexpr (std::is_same_v<X, Vec2>) {
                return fmt::format("({}, {})", x.x, x.y);
            } else {
                return fmt::format("{}", x);
            }
        },
        v);
}

float readFloat(const nlohmann::json& j) {
    if (!j.is_number()) throw ValueError("expected a number");
    // Read as a double so that the range can be checked before narrowing: 1e39 is finite as a
    // double but would be infinite as a float.
    const double d = j.get<double>();
    // A float past its range becomes infinity, which the physics and the renderer cannot take.
    if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max()))
        throw ValueError(fmt::format("{} is out of range (at most ±{:g})", j.dump(),
                                     double(std::numeric_limits<float>::max())));
    return float(d);
}

// Assigns `v` only after the checks have passed, so a throw leaves the old value in place.
template <class T>
void readNumber(T& v, const nlohmann::json& j) {
    if (!j.is_number()) throw ValueError("expected a number");
    if constexpr (std::is_integral_v<T>) {
        // Goes by how the JSON number is stored, so 3.0 is refused for an integer field.
        if (!j.is_number_integer()) throw ValueError("expected an integer");
        // The lower bound is signed and the upper unsigned, so that together they cover every
        // integer type up to 64 bits. For unsigned char they are 0 and 255: 300 fails the upper
        // bound and -1 the lower, where a plain conversion would wrap both.
        constexpr auto lo = int64_t(std::numeric_limits<T>::min());
        constexpr auto hi = uint64_t(std::numeric_limits<T>::max());
        const bool fits =
            j.is_number_unsigned()
                ? j.get<uint64_t>() <= hi
                : j.get<int64_t>() >= lo && (j.get<int64_t>() < 0 || uint64_t(j.get<int64_t>()) <= hi);
        if (!fits)
            throw ValueError(fmt::format("{} is out of range ({} to {})", j.dump(),
                                         int64_t(std::numeric_limits<T>::min()),
                                         uint64_t(std::numeric_limits<T>::max())));
        v = j.get<T>();
    } else if constexpr (std::is_same_v<T, float>) {
        v = readFloat(j);
    } else {
        const double d = j.get<double>();
        if (!std::isfinite(d)) throw ValueError("expected a finite number");
        v = T(d);
    }
}

// The template's body is in this source file, so other files can link only against the types
// instantiated here; another number type needs its own line.
template void readNumber(char&, const nlohmann::json&);
template void readNumber(signed char&, const nlohmann::json&);
template void readNumber(unsigned char&, const nlohmann::json&);
template void readNumber(short&, const nlohmann::json&);
template void readNumber(unsigned short&, const nlohmann::json&);
template void readNumber(int&, const nlohmann::json&);
template void readNumber(unsigned&, const nlohmann::json&);
template void readNumber(long&, const nlohmann::json&);
template void readNumber(unsigned long&, const nlohmann::json&);
template void readNumber(long long&, const nlohmann::json&);
template void readNumber(unsigned long long&, const nlohmann::json&);
template void readNumber(float&, const nlohmann::json&);
template void readNumber(double&, const nlohmann::json&);

// Checks only that the number fits an int, not that the enum has such a value.
int readEnumValue(const nlohmann::json& j) {
    int v = 0;
    readNumber(v, j);
    return v;
}

size_t readArraySize(const nlohmann::json& j) {
    if (!j.is_array()) throw ValueError("expected an array");
    return j.size();
}

// Does no bounds check: `i` must be below the size that readArraySize returned.
const nlohmann::json& arrayElement(const nlohmann::json& j, size_t i) {
    return j[i];
}

// Accepts a name or its position in `names`. With "Idle" and "Move", both "Move" and 1 give 1,
// while 2 throws.
int readEnumName(const nlohmann::json& j, const char* const* names, size_t count) {
    if (j.is_number_integer()) {
        int i = 0;
        readNumber(i, j);
        if (i < 0 || i >= int(count)) throw ValueError("no such value: " + std::to_string(i));
        return i;
    }
    if (!j.is_string()) throw ValueError("expected a name or a number");
    const std::string s = j.get<std::string>();
    // Collects the names passed over during the search; it is used only when none matches, to list
    // the choices in the error.
    std::string all;
    for (size_t i = 0; i < count; ++i) {
        if (s == names[i]) return int(i);
        all += (i ? ", " : "") + std::string(names[i]);
    }
    throw ValueError("'" + s + "' is not one of " + all);
}

void FieldTraits<bool>::read(bool& v, const nlohmann::json& j, LoadContext&) {
    if (!j.is_boolean()) throw ValueError("expected true or false");
    v = j.get<bool>();
}

void FieldTraits<std::string>::read(std::string& v, const nlohmann::json& j, LoadContext&) {
    if (!j.is_string()) throw ValueError("expected a string");
    v = j.get<std::string>();
}

void FieldTraits<Vec2>::read(Vec2& v, const nlohmann::json& j, LoadContext&) {
    if (!j.is_array() || j.size() != 2) throw ValueError("expected [x, y]");
    v = {component(j, 0), component(j, 1)};
}

void FieldTraits<Vec3>::read(Vec3& v, const nlohmann::json& j, LoadContext&) {
    if (!j.is_array() || (j.size() != 2 && j.size() != 3)) throw ValueError("expected [x, y, z]");
    // Two numbers are enough: [3, 4] becomes (3, 4, 0).
    v = {component(j, 0), component(j, 1), j.size() == 3 ? component(j, 2) : 0.0f};
}

void FieldTraits<Color>::read(Color& v, const nlohmann::json& j, LoadContext&) {
    if (j.is_string()) {
        if (!parseHexColor(j.get<std::string>(), v))
            throw ValueError("expected \"#RRGGBB\" or \"#RRGGBBAA\"");
        return;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4))
        throw ValueError("expected [r, g, b, a] or \"#RRGGBB\"");
    // Array components are taken as they stand, not clamped to 0 to 1; a missing alpha means
    // opaque.
    v = {component(j, 0), component(j, 1), component(j, 2), j.size() == 4 ? component(j, 3) : 1.0f};
}

bool parseHexColor(std::string_view s, Color& out) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    float c[4] = {1, 1, 1, 1};
    // Each step reads two digits into one channel. "#FF8000" gives 1, 128/255 (about 0.502) and 0,
    // and alpha keeps its preset 1. `out` is written only after the last digit has proved valid.
    for (size_t i = 1, k = 0; i + 1 < s.size(); i += 2, ++k) {
        const int hi = hexDigit(s[i]), lo = hexDigit(s[i + 1]);
        if (hi < 0 || lo < 0) return false;
        c[k] = float(hi * 16 + lo) / 255.0f;
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

GameObject* readObjectRef(const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_null()) return nullptr;
    // Exactly one key is allowed, so an object cannot name both a ref and an asset.
    if (!j.is_object() || j.size() != 1)
        throw ValueError("expected {\"ref\": path}, {\"asset\": path} or null");
    if (auto it = j.find("ref"); it != j.end()) {
        if (!it->is_string()) throw ValueError("a ref is a path string");
        // The target must be findable when the field is read; a path without an object is an
        // error, not a null reference.
        GameObject* go = ctx.findInFile(it->get<std::string>());
        if (!go) throw ValueError("no object at path '" + it->get<std::string>() + "' in this file");
        return go;
    }
    if (auto it = j.find("asset"); it != j.end()) {
        if (!it->is_string()) throw ValueError("an asset is a resource path string");
        GameObject* go = ctx.prefab(it->get<std::string>());
        if (!go) throw ValueError("no prefab '" + it->get<std::string>() + "'");
        return go;
    }
    throw ValueError("expected {\"ref\": path}, {\"asset\": path} or null");
}

Component* findComponentOfType(GameObject& go, const TypeInfo& type) {
    return go.GetComponent(type);
}

void FieldTraits<Ref<GameObject>>::read(Ref<GameObject>& v, const nlohmann::json& j, LoadContext& ctx) {
    v = readObjectRef(j, ctx);
}

// A target with no counterpart in the map keeps its reference, so a copy still points at the same
// outside object. The cast relies on the map pairing a GameObject with a GameObject.
void FieldTraits<Ref<GameObject>>::remap(Ref<GameObject>& v, const CloneMap& m) {
    if (Object* to = m.find(v.get())) v = static_cast<GameObject*>(to);
}

}  // namespace tv
