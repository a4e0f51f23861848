#pragma once
// Queries and settings of the current world's 2D physics, for game code.
#include "platform/physics/PhysicsTypes.h"

#include <initializer_list>
#include <string_view>
#include <vector>

namespace tv {

class Collider2D;
class GameObject;

class Physics2D {
public:
    // Every collider overlapping the circle, once each, in the order they were enabled; with a
    // layer mask only those on its layers. Empty without physics.
    static std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius, int layerMask = kAllLayers);
    // The gravity vector (world units per second squared); the standard one without physics.
    static Vec2 gravity();
    static void setGravity(Vec2 gravity);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);

    // The mask of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> layerNames);
    // Puts the object and its descendants on `layer` (inactive ones too unless told otherwise);
    // their colliders meet by the new layer from the next physics step.
    static void SetLayerRecursively(GameObject& go, int layer, bool includeInactive = true);
};

}  // namespace tv
