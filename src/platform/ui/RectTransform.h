#pragma once
// The rectangle of an interface element inside its parent's, in canvas units (y up):
// anchors are fractions of the parent's rectangle, the pivot a fraction of this one, the anchored
// position the pivot's offset from the anchors' reference point, and the size delta what the
// rectangle adds to the anchors' span. The object's Transform adds its scale around the pivot
// (a pressed button shrinking); its position and rotation are not used by the interface.
//
// The layout pass (once in the input phase, once before drawing) fills the computed values.
#include "platform/core/Component.h"
#include "platform/ui/UITypes.h"

namespace tv {

class Canvas;

class RectTransform : public Component {
    TV_COMPONENT(RectTransform, Component)

public:
    enum class Axis { Horizontal, Vertical };

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    // A rectangle that fills its parent (what an element without a RectTransform gets).
    void setStretch() {
        anchorMin = {0, 0};
        anchorMax = {1, 1};
        sizeDelta = {0, 0};
        anchoredPosition = {0, 0};
    }
    Vec2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    Vec2 offsetMax() const { return anchoredPosition + sizeDelta * (Vec2(1, 1) - pivot); }
    void setOffsetMin(Vec2 v);
    void setOffsetMax(Vec2 v);
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // Computed by the last layout.
    // This rectangle in its own units, relative to its pivot.
    const Rect& rect() const { return rect_; }
    // On screen, in output pixels from the bottom-left corner.
    const Rect& screenRect() const { return screenRect_; }
    Vec2 screenPivot() const { return screenPivot_; }
    // Screen pixels per unit of this rectangle (the canvas scale times the scales above).
    Vec2 pixelScale() const { return pixelScale_; }
    Canvas* canvas() const { return canvas_; }
    uint64_t layoutFrame() const { return layoutFrame_; }

    // A screen point in this rectangle's units relative to its pivot.
    Vec2 screenToLocal(Vec2 screen) const;
    Vec2 localToScreen(Vec2 local) const { return screenPivot_ + local * pixelScale_; }

    // Lays this element out inside a parent whose rectangle is `parentRect` (in the parent's units,
    // relative to its pivot) drawn at `parentPivot` with `parentScale`.
    void layout(const Rect& parentRect, Vec2 parentPivot, Vec2 parentScale, Canvas* canvas, uint64_t frame);
    // The root of a canvas: given directly.
    void setComputed(const Rect& rect, Vec2 screenPivot, Vec2 pixelScale, Canvas* canvas, uint64_t frame);

private:
    Rect rect_;
    Rect screenRect_;
    Vec2 screenPivot_{0, 0};
    Vec2 pixelScale_{1, 1};
    Canvas* canvas_ = nullptr;
    uint64_t layoutFrame_ = 0;
};

// The rectangle of an object, added (filling its parent) if it has none.
RectTransform& rectOf(GameObject& go);

}  // namespace tv
