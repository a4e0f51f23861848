#pragma once
// One simulated Box2D body and the object it moves.
#include "platform/physics/Geometry.h"
#include "platform/physics/detail/Box2D.h"

#include <vector>

namespace tv {

class Collider2D;
class GameObject;
class Rigidbody2D;

struct BodyRecord {
    GameObject* object = nullptr;
    Rigidbody2D* rb = nullptr;  // null: the static body of colliders with no Rigidbody2D above
    b2Body* body = nullptr;
    std::vector<Collider2D*> colliders;
    // Where body and transform last agreed: the object's world x/y map as the transform gives it,
    // and the body's pose. A different world map at the next step means code moved the object.
    Affine2 world;
    Frame2 frame;
    float z = 0;
    glm::mat2 rest{1.0f};  // scale and mirroring baked into the shapes of the object's own colliders
    Vec2 lossy{1, 1};      // lossy scale, applied to joint anchors
    int depth = 0;         // parents are written before their children
    // Transform stamps when `world`, and the child colliders' places, were last read: a chain of
    // transforms with no later stamp has not moved, so its matrices need not be built again.
    uint64_t seen = 0;
    uint64_t childrenSeen = 0;
    bool childColliders = false;
    bool massDirty = true;
    bool dead = false;
    bool moved = false;  // driven by MovePosition/MoveRotation this step
    b2Vec2 savedVelocity{0, 0};
    float savedAngularVelocity = 0;
};

}  // namespace tv
