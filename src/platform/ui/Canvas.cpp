#include "platform/ui/Canvas.h"

#include "platform/core/GameObject.h"

#include <algorithm>
#include <cmath>

namespace tv {

TV_REFLECT(Canvas) {
    r.field("renderMode", &Canvas::renderMode);
    r.field("referenceResolution", &Canvas::referenceResolution);
    r.field("screenMatchMode", &Canvas::screenMatchMode);
    r.field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    r.field("sortingOrder", &Canvas::sortingOrder);
    r.field("overrideSorting", &Canvas::overrideSorting);
}

TV_REFLECT(CanvasGroup) {
    r.field("alpha", &CanvasGroup::alpha);
    r.field("interactable", &CanvasGroup::interactable);
    r.field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    r.field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

TV_REFLECT(RectMask2D) {}

TV_REFLECT(Mask) {
    r.field("showMaskGraphic", &Mask::showMaskGraphic);
}

bool Canvas::isRootCanvas() const {
    for (GameObject* p = gameObject().parent(); p; p = p->parent()) {
        if (auto* c = p->GetComponent<Canvas>(); c && c->enabled()) return false;
    }
    return true;
}

float Canvas::scaleFor(Vec2 screen, Vec2 reference, float match) {
    if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    const float m = std::clamp(match, 0.0f, 1.0f);
    const float lw = std::log2(screen.x / reference.x), lh = std::log2(screen.y / reference.y);
    return std::exp2(lw + (lh - lw) * m);
}

float Canvas::scaleFor(Vec2 screen, Vec2 reference, ScreenMatchMode mode, float match) {
    if (mode == ScreenMatchMode::MatchWidthOrHeight || reference.x <= 0 || reference.y <= 0 ||
        screen.x <= 0 || screen.y <= 0)
        return scaleFor(screen, reference, match);
    const float w = screen.x / reference.x, h = screen.y / reference.y;
    return mode == ScreenMatchMode::Expand ? std::min(w, h) : std::max(w, h);
}

}  // namespace tv
