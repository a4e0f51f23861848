/*
 * Holds what drawn interface elements share: reflected fields, a timed tint and a rectangular hit
 * test. The fade has no per-frame step; tint works it out from the clock when asked.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"

namespace tv {
namespace {

double realNow() {
    World* w = World::currentOrNull();
    return w ? w->clock().unscaledTime : 0.0;
}

}  // namespace

TV_REFLECT(Graphic) {
    r.field("color", &Graphic::color);
    r.field("raycastTarget", &Graphic::raycastTarget);
}

RectTransform& Graphic::rectTransform() const {
    return rectOf(gameObject());
}

// Starts from the tint of this moment, so interrupting a running fade causes no jump.
void Graphic::CrossFadeColor(Color target, float duration) {
    const Color now = tint();
    if (now == target && fade_.to == target) return;
    fade_ = Fade{now, target, realNow(), duration};
}

void Graphic::CrossFadeAlpha(float alpha, float duration) {
    Color target = fade_.to;
    target.a = alpha;
    CrossFadeColor(target, duration);
}

Color Graphic::tint() const {
    // Also keeps the division below away from zero. A 0.2 second fade asked after 0.05 gives t =
    // 0.25.
    if (fade_.duration <= 0) return fade_.to;
    const float t = float((realNow() - fade_.start) / fade_.duration);
    return t >= 1 ? fade_.to : lerpColor(fade_.from, fade_.to, t);
}

Color Graphic::drawColor(float groupAlpha) const {
    Color c = color * tint();
    c.a *= groupAlpha;
    return c;
}

bool Graphic::hitTest(Vec2 screen) const {
    return rectTransform().screenRect().Contains(screen);
}

}  // namespace tv
