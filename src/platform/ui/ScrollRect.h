#pragma once
// A scroll view: its content moves inside the viewport when dragged, keeps moving with inertia
// after release, and springs back inside (Elastic) or stops at (Clamped) the edges. Scroll bars
// follow the content and move it when dragged.
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UIEvent.h"

namespace tv {

class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
    TV_COMPONENT(ScrollRect, Behaviour)

public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // the object's own rectangle when not set
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;  // of the velocity left after one second
    float scrollSensitivity = 1;
    Ref<Scrollbar> horizontalScrollbar;
    Ref<Scrollbar> verticalScrollbar;
    UIEvent<Vec2> onValueChanged;

    Vec2 velocity{0, 0};  // canvas units per second

    // 0 at the left/bottom end, 1 at the right/top end.
    Vec2 normalizedPosition();
    void setNormalizedPosition(Vec2 p);
    void setHorizontalNormalizedPosition(float v) { setNormalized(v, 0); }
    void setVerticalNormalizedPosition(float v) { setNormalized(v, 1); }
    void StopMovement() { velocity = {0, 0}; }
    bool dragging() const { return dragging_; }

    void Start() override;
    void LateUpdate() override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

private:
    RectTransform& view();
    // The content laid out again from its parent's last layout, so moves show at once.
    void refreshContent();
    // Screen-pixel bounds of the view and of the content (widened to the view when smaller).
    void bounds(Rect& viewR, Rect& contentR);
    // How far (in canvas units) the content must move to be inside the view after moving by `delta`.
    Vec2 offsetFor(Vec2 delta);
    void setContentPosition(Vec2 p);
    void setNormalized(float v, int axis);
    void updateScrollbars();
    Vec2 unitsPerPixel();

    bool dragging_ = false;
    Vec2 pointerStart_{0, 0};
    Vec2 contentStart_{0, 0};
    Vec2 prevPosition_{0, 0};
    bool listening_ = false;
};

TV_ENUM_NAMES(ScrollRect::MovementType, "Unrestricted", "Elastic", "Clamped");

}  // namespace tv
