#pragma once
// What a behaviour receives when a collision begins or ends.
#include "platform/core/Types.h"

#include <array>

namespace tv {

class Collider2D;
class GameObject;
class Rigidbody2D;
class Transform;

struct ContactPoint2D {
    Vec2 point{0, 0};
    Vec2 normal{0, 0};  // points from the other collider towards the receiver's
};

struct Collision2D {
    Collider2D* collider = nullptr;         // the other object's collider
    Collider2D* otherCollider = nullptr;    // the receiver's own collider
    Rigidbody2D* rigidbody = nullptr;       // the other collider's body, if any
    Rigidbody2D* otherRigidbody = nullptr;  // the receiver's body, if any
    Vec2 relativeVelocity{0, 0};            // the other body's velocity minus the receiver's
    std::array<ContactPoint2D, 2> contacts{};
    int contactCount = 0;  // 0 for the end of a collision

    // The other object: its body's object when it has a body, else its collider's object.
    GameObject& gameObject() const;
    Transform& transform() const;
};

}  // namespace tv
