/*
 * Keeps one list of the enabled canvases of all worlds, sorted by creation, and works out how much
 * a canvas is scaled for a screen. Enabling inserts a canvas, disabling or destroying it takes it
 * out, and each such change raises a version number that readers can compare to notice a changed
 * list. The scale functions are pure arithmetic and touch none of that shared state.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/GameObject.h"
#include "platform/ui/UILayout.h"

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

namespace {

// Never destroyed: a canvas may outlive this file's statics at exit.
std::vector<Canvas*>& canvasSet() {
    static auto* set = new std::vector<Canvas*>;
    return *set;
}
uint64_t setVersion = 0;

size_t componentIndex(const Component& c) {
    const auto& list = c.gameObject().components();
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == &c) return i;
    }
    return list.size();
}

// Serials order canvases on different objects; the component index only breaks ties within one
// object.
bool createdBefore(const Canvas* a, const Canvas* b) {
    const uint64_t sa = a->gameObject().serial(), sb = b->gameObject().serial();
    if (sa != sb) return sa < sb;
    return componentIndex(*a) < componentIndex(*b);
}

}  // namespace

Canvas::Canvas() = default;

Canvas::~Canvas() {
    leaveSet();
}

void Canvas::OnEnable() {
    if (inSet_) return;
    std::vector<Canvas*>& enabledSet = canvasSet();
    // Canvases mostly come in creation order: the end is the usual place.
    auto at = enabledSet.end();
    // The search runs only when the last entry does not precede this one, as when an older canvas
    // is enabled again.
    if (!enabledSet.empty() && !createdBefore(enabledSet.back(), this))
        at = std::upper_bound(enabledSet.begin(), enabledSet.end(), this, createdBefore);
    enabledSet.insert(at, this);
    inSet_ = true;
    ++setVersion;
}

void Canvas::OnDisable() {
    leaveSet();
}

void Canvas::leaveSet() {
    // After OnDisable the destructor's call ends here, so one removal counts as one change.
    if (!inSet_) return;
    std::vector<Canvas*>& enabledSet = canvasSet();
    if (auto it = std::find(enabledSet.begin(), enabledSet.end(), this); it != enabledSet.end())
        enabledSet.erase(it);
    inSet_ = false;
    ++setVersion;
}

const std::vector<Canvas*>& Canvas::enabledCanvases() {
    return canvasSet();
}

uint64_t Canvas::canvasSetVersion() {
    return setVersion;
}

bool Canvas::isRootCanvas() const {
    // Starts at the parent, and disabled canvases above do not count.
    for (GameObject* p = gameObject().parent(); p; p = p->parent()) {
        if (auto* c = p->GetComponent<Canvas>(); c && c->enabled()) return false;
    }
    return true;
}

float Canvas::scaleFor(Vec2 screen, Vec2 reference, float match) {
    if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    const float m = std::clamp(match, 0.0f, 1.0f);
    // Blending logarithms makes opposite ratios cancel: width doubled and height halved give 1 and
    // -1, so a match of 0.5 yields 2^0 = 1, not the 1.25 of a plain average.
    const float lw = std::log2(screen.x / reference.x), lh = std::log2(screen.y / reference.y);
    return std::exp2(lw + (lh - lw) * m);
}

float Canvas::scaleFor(Vec2 screen, Vec2 reference, ScreenMatchMode mode, float match) {
    // Sizes of zero or less go to the other overload in every mode, which returns 1 before
    // dividing.
    if (mode == ScreenMatchMode::MatchWidthOrHeight || reference.x <= 0 || reference.y <= 0 ||
        screen.x <= 0 || screen.y <= 0)
        return scaleFor(screen, reference, match);
    const float w = screen.x / reference.x, h = screen.y / reference.y;
    return mode == ScreenMatchMode::Expand ? std::min(w, h) : std::max(w, h);
}

}  // namespace tv
