#pragma once
// Small value types of the 2D physics, light enough for any header.
#include "platform/core/Reflection.h"
#include "platform/core/Types.h"

namespace tv {

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };

// Force: applied over the next physics step (velocity changes by force × step / mass).
// Impulse: applied at once (velocity changes by impulse / mass).
enum class ForceMode2D { Force = 0, Impulse = 1 };

// Continuous keeps fast bodies from passing through thin colliders, at a cost.
enum class CollisionDetectionMode2D { Discrete = 0, Continuous = 1 };

// Motor speed in degrees per second; a negative speed turns a wheel clockwise, which rolls it
// towards +x.
struct JointMotor2D {
    float motorSpeed = 0;
    float maxMotorTorque = 10000;
};

// The spring along the suspension axis; `angle` is the axis in world degrees (90: vertical).
// A frequency of 0 makes the suspension rigid.
struct JointSuspension2D {
    float dampingRatio = 0.7f;
    float frequency = 2;
    float angle = 90;
};

// All layers, for queries that take a layer mask.
inline constexpr int kAllLayers = -1;

// Enums in data are written by name ("Dynamic", "kinematic") or by number.
template <>
struct FieldTraits<RigidbodyType2D> {
    static void read(RigidbodyType2D& v, const nlohmann::json& j, LoadContext&);
};
template <>
struct FieldTraits<CollisionDetectionMode2D> {
    static void read(CollisionDetectionMode2D& v, const nlohmann::json& j, LoadContext&);
};
// {"motorSpeed": -850, "maxMotorTorque": 10000}; keys left out keep their defaults.
template <>
struct FieldTraits<JointMotor2D> {
    static void read(JointMotor2D& v, const nlohmann::json& j, LoadContext&);
};
// {"dampingRatio": 0.7, "frequency": 2, "angle": 90}
template <>
struct FieldTraits<JointSuspension2D> {
    static void read(JointSuspension2D& v, const nlohmann::json& j, LoadContext&);
};

}  // namespace tv
