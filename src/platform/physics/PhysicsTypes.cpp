/*
 * Reads the small 2D physics values out of JSON: the enums through readEnum, the joint structs
 * through readFloats. Each FieldTraits read supplies its table of names and leaves the checks to
 * those two templates. Bad input ends in a ValueError, and the LoadContext plays no part. A struct
 * field whose key is absent keeps what the caller's value already held.
 */
#include "platform/physics/PhysicsTypes.h"

#include "platform/core/AsciiCase.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace tv {
namespace {

// An enum written by name (any case) or by its number.
template <class E, size_t N>
void readEnum(E& v, const nlohmann::json& j, const std::array<const char*, N>& names) {
    if (j.is_number_integer()) {
        const int i = j.get<int>();
        // Checked before the cast, so that 3 for a body type is refused with "expected 0 to 2".
        if (i < 0 || i >= int(N)) throw ValueError("expected 0 to " + std::to_string(N - 1));
        v = E(i);
        return;
    }
    if (!j.is_string()) throw ValueError("expected a name or a number");
    const std::string s = asciiLower(j.get<std::string>());
    // The tables must hold lower-case names in the order of the enumerators' values, since the
    // index found is cast to the enum: "static" is entry 2 and so becomes RigidbodyType2D::Static.
    for (size_t i = 0; i < N; ++i) {
        if (s == names[i]) {
            v = E(int(i));
            return;
        }
    }
    std::string known;
    for (const char* n : names) known += std::string(known.empty() ? "" : ", ") + n;
    throw ValueError("unknown value '" + j.get<std::string>() + "' (expected " + known + ")");
}

// An object of named floats; keys left out keep their values.
template <class T, size_t N>
void readFloats(T& v, const nlohmann::json& j,
                const std::array<std::pair<const char*, float T::*>, N>& keys) {
    if (!j.is_object()) throw ValueError("expected an object");
    for (auto it = j.begin(); it != j.end(); ++it) {
        auto k = std::find_if(keys.begin(), keys.end(), [&](const auto& p) { return it.key() == p.first; });
        if (k == keys.end()) throw ValueError("unknown key '" + it.key() + "'");
        // The key is put in front of the message, since readFloat is handed just the value. Keys
        // read before a failing one have already been written to v.
        try {
            v.*(k->second) = readFloat(*it);
        } catch (const ValueError& e) {
            throw ValueError(it.key() + ": " + e.what());
        }
    }
}

}  // namespace

void FieldTraits<RigidbodyType2D>::read(RigidbodyType2D& v, const nlohmann::json& j, LoadContext&) {
    readEnum(v, j, std::array<const char*, 3>{"dynamic", "kinematic", "static"});
}

void FieldTraits<CollisionDetectionMode2D>::read(CollisionDetectionMode2D& v, const nlohmann::json& j,
                                                 LoadContext&) {
    readEnum(v, j, std::array<const char*, 2>{"discrete", "continuous"});
}

void FieldTraits<JointMotor2D>::read(JointMotor2D& v, const nlohmann::json& j, LoadContext&) {
    readFloats(
        v, j,
        std::array<std::pair<const char*, float JointMotor2D::*>, 2>{
            {{"motorSpeed", &JointMotor2D::motorSpeed}, {"maxMotorTorque", &JointMotor2D::maxMotorTorque}}});
}

void FieldTraits<JointSuspension2D>::read(JointSuspension2D& v, const nlohmann::json& j, LoadContext&) {
    readFloats(v, j,
               std::array<std::pair<const char*, float JointSuspension2D::*>, 3>{
                   {{"dampingRatio", &JointSuspension2D::dampingRatio},
                    {"frequency", &JointSuspension2D::frequency},
                    {"angle", &JointSuspension2D::angle}}});
}

}  // namespace tv
