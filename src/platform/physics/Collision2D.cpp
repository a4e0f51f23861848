/*
 * Resolves the other object of a collision. The body's object wins over the collider's, so
 * touching a child collider reports the object that carries the Rigidbody2D.
 */
#include "platform/physics/Collision2D.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace tv {

GameObject& Collision2D::gameObject() const {
    return rigidbody ? rigidbody->gameObject() : collider->gameObject();
}
Transform& Collision2D::transform() const {
    return gameObject().transform();
}

}  // namespace tv
