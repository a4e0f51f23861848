/*
 * Records the visible sprites with their colours, waits out the hold, then scales the colours down
 * to zero and destroys the object. Calling StartDestroy again starts the wait afresh from the
 * colours shown at that moment.
 */
#include "effects/FadeOutDestroy.h"

#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/render/SpriteRenderer.h"

#include <algorithm>

namespace tv {

TV_REFLECT(FadeOutDestroy) {
    r.field("fadeDuration", &FadeOutDestroy::fadeDuration);
    r.op("StartDestroy", &FadeOutDestroy::StartDestroy);
}

void FadeOutDestroy::Start() {
    StartDestroy();
}

void FadeOutDestroy::StartDestroy() {
    spriteRenderers.clear();
    initialColors.clear();
    for (SpriteRenderer* sr : gameObject().GetComponentsInChildren<SpriteRenderer>()) {
        if (!sr->enabled()) continue;
        // Both lists grow together, because Update pairs them by index.
        spriteRenderers.emplace_back(sr);
        initialColors.push_back(sr->color);
    }
    fadeStartTime = Time::time() + kHold;
}

void FadeOutDestroy::Update() {
    // Negative during the hold, which the clamp below turns into no fade. Started at 10 s, the
    // fade begins at 17 s, and with the default duration the colours are halved at 17.5 s.
    const float elapsed = Time::time() - fadeStartTime;
    if (elapsed >= fadeDuration) {
        Destroy(gameObject());
        return;
    }
    const float t = fadeDuration > 0 ? std::clamp(elapsed / fadeDuration, 0.0f, 1.0f) : 0.0f;
    for (size_t i = 0; i < spriteRenderers.size(); ++i) {
        SpriteRenderer* sr = spriteRenderers[i].get();
        if (!sr) continue;  // a part that came off the wreck meanwhile
        const Color& c = initialColors[i];
        // All four channels go to zero together, so the sprite darkens as it turns transparent.
        sr->color = Color{c.r * (1 - t), c.g * (1 - t), c.b * (1 - t), c.a * (1 - t)};
    }
}

}  // namespace tv
