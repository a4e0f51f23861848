/*
 * Turns anchors, pivot, position and size delta into a rectangle in the element's own units and
 * its place on screen. layout() does this from the parent's computed values, so a parent must be
 * laid out before its children, and setComputed() stores the result. The setters change the inputs
 * alone; the computed values follow at the next layout.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"

namespace tv {

TV_REFLECT(RectTransform) {
    r.field("anchorMin", &RectTransform::anchorMin);
    r.field("anchorMax", &RectTransform::anchorMax);
    r.field("pivot", &RectTransform::pivot);
    r.field("anchoredPosition", &RectTransform::anchoredPosition);
    r.field("sizeDelta", &RectTransform::sizeDelta);
}

Color lerpColor(Color a, Color b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Moves the lower left corner and leaves offsetMax where it was. With pivot 0.5, size delta 100
// and position 0, going from -50 to -30 gives d = 20, size delta 80 and position 10, so the far
// edge stays at 50.
void RectTransform::setOffsetMin(Vec2 v) {
    const Vec2 d = v - offsetMin();
    sizeDelta -= d;
    anchoredPosition += d * (Vec2(1, 1) - pivot);
}

void RectTransform::setOffsetMax(Vec2 v) {
    const Vec2 d = v - offsetMax();
    sizeDelta += d;
    anchoredPosition += d * pivot;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = axis == Axis::Horizontal ? 0 : 1;
    // The anchors' span is what the parent gave at the last layout.
    const float span = rect_.size()[i] - sizeDelta[i];
    sizeDelta[i] = size - span;
}

Vec2 RectTransform::screenToLocal(Vec2 screen) const {
    // A zero scale is replaced by 1 to avoid dividing by zero.
    const Vec2 s{pixelScale_.x == 0 ? 1 : pixelScale_.x, pixelScale_.y == 0 ? 1 : pixelScale_.y};
    return (screen - screenPivot_) / s;
}

void RectTransform::layout(const Rect& parentRect, Vec2 parentPivot, Vec2 parentScale, Canvas* canvas,
                           uint64_t frame) {
    const Vec2 aMin = parentRect.min() + anchorMin * parentRect.size();
    const Vec2 aMax = parentRect.min() + anchorMax * parentRect.size();
    const Vec2 size = (aMax - aMin) + sizeDelta;
    // The reference point lies between the anchors at the pivot's fraction. For a parent from -200
    // to 200, anchors 0 and 1, size delta -20 and a central pivot, the size is 380, the pivot sits
    // at 0 and the rectangle runs from -190 to 190.
    const Vec2 pivotInParent = aMin + (aMax - aMin) * pivot + anchoredPosition;
    const Vec3 s = gameObject().transform().localScale();
    setComputed(Rect{-size.x * pivot.x, -size.y * pivot.y, size.x, size.y},
                parentPivot + parentScale * pivotInParent, parentScale * Vec2(s.x, s.y), canvas, frame);
}

void RectTransform::setComputed(const Rect& rect, Vec2 screenPivot, Vec2 pixelScale, Canvas* canvas,
                                uint64_t frame) {
    rect_ = rect;
    screenPivot_ = screenPivot;
    pixelScale_ = pixelScale;
    canvas_ = canvas;
    layoutFrame_ = frame;
    // localToScreen reads screenPivot_ and pixelScale_, so both must be stored before this.
    screenRect_ = Rect::MinMax(localToScreen(rect.min()), localToScreen(rect.max()));
}

RectTransform& rectOf(GameObject& go) {
    if (auto* rt = go.GetComponent<RectTransform>()) return *rt;
    auto& rt = go.AddComponent<RectTransform>();
    rt.setStretch();
    return rt;
}

}  // namespace tv
