#include "platform/ui/Canvas.h"

#include "platform/core/GameObject.h"

#include <cmath>

namespace tv {

TV_REFLECT(Canvas) {
    r.field("renderMode", &Canvas::renderMode);
    r.field("referenceResolution", &Canvas::referenceResolution);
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

}  // namespace tv
