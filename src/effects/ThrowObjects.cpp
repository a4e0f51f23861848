/*
 * Gives the object's body one random launch velocity on start and schedules its removal, which
 * happens even without a Rigidbody2D.
 */
#include "effects/ThrowObjects.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody2D.h"

#include <glm/trigonometric.hpp>

#include <cmath>

namespace tv {

TV_REFLECT(ThrowObjects) {
    r.field("minSpeed", &ThrowObjects::minSpeed);
    r.field("maxSpeed", &ThrowObjects::maxSpeed);
}

void ThrowObjects::Start() {
    // 0° is straight right, 90° straight up, 180° straight left.
    const float angle = glm::radians(Random::Range(0.0f, 180.0f));
    const float speed = Random::Range(minSpeed, maxSpeed);
    if (auto* body = gameObject().GetComponent<Rigidbody2D>()) {
        // The cosine and sine form a vector of length 1, so speed is the full launch speed: 90° at
        // 8 gives about (0, 8).
        body->setVelocity(Vec2{std::cos(angle), std::sin(angle)} * speed);
    }
    world().Destroy(&gameObject(), kLifetime * Time::timeScale());
}

}  // namespace tv
