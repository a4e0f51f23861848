/*
 * Flies a helicopter along a path worked out from elapsed time alone. The first physics step fixes
 * the landing point and the start, and from then on the clock is advanced, At is asked for the
 * place, and x and y are written while z is kept.
 */
#include "machines/TransportFlight.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "production/CreateManagerScript.h"

#include <algorithm>

namespace tv {

TV_REFLECT(TransportFlight) {
    r.field("approach", &TransportFlight::approach);
    r.field("landAt", &TransportFlight::landAt);
    r.field("leaveAt", &TransportFlight::leaveAt);
    r.field("climb", &TransportFlight::climb);
    r.field("leaveSpeed", &TransportFlight::leaveSpeed);
    r.field("clearance", &TransportFlight::clearance);
}

Vec2 TransportFlight::At(float t) const {
    if (t < landAt) {
        const float s = std::clamp(t / landAt, 0.0f, 1.0f);
        // Smoothstep, level at both ends. Halfway to landAt, s and ease are both 0.5, so half the
        // way across is done but only a quarter of the descent.
        const float ease = s * s * (3 - 2 * s);
        // Across first, down last: the height follows the square of the eased share.
        return {start_.x + (landing_.x - start_.x) * ease, start_.y + (landing_.y - start_.y) * ease * ease};
    }
    if (t < leaveAt) return landing_;
    const float away = t - leaveAt;
    return {landing_.x + ahead_ * leaveSpeed * away * away / (away + 1), landing_.y + climb * away};
}

void TransportFlight::FixedUpdate() {
    if (!placed_) {
        // Taken at the first step, after the helicopter's own start has placed it.
        placed_ = true;
        ahead_ = gameObject().tag() == "right" ? -1.0f : 1.0f;
        const Vec3 p = transform().position();
        float ground = p.y;
        if (const CreateManagerScript* factory = CreateManagerScript::instance.get())
            ground = (ahead_ > 0 ? factory->firstmappos.y : factory->lastmappos.y) + clearance;
        // The lower height wins, so the flight never climbs to land.
        landing_ = {p.x, std::min(ground, p.y)};
        start_ = {p.x - ahead_ * approach, p.y};
    }
    elapsed_ += Time::fixedDeltaTime();
    const Vec2 at = At(elapsed_);
    transform().setPosition({at.x, at.y, transform().position().z});
}

}  // namespace tv
