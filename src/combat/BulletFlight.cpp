/*
 * Translates its object on each fixed step by its right vector scaled with speed and step length;
 * a lifetime of zero or less schedules no destruction.
 */
#include "combat/BulletFlight.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace tv {

TV_REFLECT(BulletFlight) {
    r.field("speed", &BulletFlight::speed);
    r.field("lifetime", &BulletFlight::lifetime);
}

void BulletFlight::Start() {
    if (lifetime > 0) world().Destroy(&gameObject(), lifetime);
}

void BulletFlight::FixedUpdate() {
    if (speed != 0) transform().Translate(transform().right() * (speed * Time::fixedDeltaTime()));
}

}  // namespace tv
