#pragma once
// A value between minValue and maxValue picked by pressing or dragging along the track. The fill
// rectangle stretches from the start to the value; the handle sits at the value. Both live in
// parents that span the track.
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace tv {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
TV_ENUM_NAMES(SliderDirection, "LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom");

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
    TV_COMPONENT(Slider, Selectable)

public:
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    UIEvent<float> onValueChanged;

    float value() const { return value_; }
    void setValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void setNormalizedValue(float n);

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }
    void Start() override { updateVisuals(); }

    static void reflect(Reflector<Slider>& r);

private:
    void set(float v, bool notify);
    void updateVisuals();
    void updateDrag(const PointerEventData& e);
    float value_ = 0;
};

class Scrollbar : public Selectable, public IDragHandler, public IBeginDragHandler {
    TV_COMPONENT(Scrollbar, Selectable)

public:
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    int numberOfSteps = 0;
    UIEvent<float> onValueChanged;

    float value() const { return value_; }
    void setValue(float v);
    void SetValueWithoutNotify(float v);
    float size() const { return size_; }
    void setSize(float s);

    void OnPointerDown(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void Start() override { updateVisuals(); }

    static void reflect(Reflector<Scrollbar>& r);

private:
    void set(float v, bool notify);
    void updateVisuals();
    float value_ = 0;
    float size_ = 0.2f;
    Vec2 grabOffset_{0, 0};
};

// Helpers shared by the two: the axis of a direction, whether it runs backwards, and where a
// screen point falls along a track rectangle (0..1).
int sliderAxis(SliderDirection d);
bool sliderReversed(SliderDirection d);
float trackFraction(const RectTransform& track, Vec2 screen, SliderDirection d);

}  // namespace tv
