/*
 * Turns pointer positions on a track into values and values into anchor positions of the fill and
 * handle. For both controls a press or drag ends in set, which limits the value, stores it, moves
 * the rectangles and then raises onValueChanged if the value differs. Slider maps the pointer
 * straight to a fraction of the track, while Scrollbar has a handle with length and so maps it to
 * the travel that is left over. Direction is reduced to an axis index and a reversed flag, which
 * the placing and the reading both use, so they stay inverse to each other.
 */
#include "platform/ui/Slider.h"

#include "platform/core/GameObject.h"

#include <cmath>

namespace tv {

TV_REFLECT(Slider) {
    Slider::reflect(r);
}
TV_REFLECT(Scrollbar) {
    Scrollbar::reflect(r);
}

void Slider::reflect(Reflector<Slider>& r) {
    r.field("fillRect", &Slider::fillRect);
    r.field("handleRect", &Slider::handleRect);
    r.field("direction", &Slider::direction);
    r.field("minValue", &Slider::minValue);
    r.field("maxValue", &Slider::maxValue);
    r.field("wholeNumbers", &Slider::wholeNumbers);
    r.field("value", &Slider::value_);
    r.field("onValueChanged", &Slider::onValueChanged);
    r.op("SetValue", &Slider::setValue);
}

void Scrollbar::reflect(Reflector<Scrollbar>& r) {
    r.field("handleRect", &Scrollbar::handleRect);
    r.field("direction", &Scrollbar::direction);
    r.field("numberOfSteps", &Scrollbar::numberOfSteps);
    r.field("value", &Scrollbar::value_);
    r.field("size", &Scrollbar::size_);
    r.field("onValueChanged", &Scrollbar::onValueChanged);
    r.op("SetValue", &Scrollbar::setValue);
}

int sliderAxis(SliderDirection d) {
    return d == SliderDirection::BottomToTop || d == SliderDirection::TopToBottom ? 1 : 0;
}
bool sliderReversed(SliderDirection d) {
    return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom;
}

// On a track from x = 100 to 300, a point at 150 gives 0.25, or 0.75 for RightToLeft. Points
// beyond the ends are held to 0 or 1, and a track without length gives 0 instead of dividing by
// it.
float trackFraction(const RectTransform& track, Vec2 screen, SliderDirection d) {
    const Rect r = track.screenRect();
    const int a = sliderAxis(d);
    const float len = r.size()[a];
    if (len <= 0) return 0;
    const float f = std::clamp((screen[a] - r.min()[a]) / len, 0.0f, 1.0f);
    return sliderReversed(d) ? 1 - f : f;
}

namespace {

// Places `rt` in its parent from `lo` to `hi` (fractions) along `axis`, spanning the other axis.
void placeAlong(RectTransform* rt, int axis, float lo, float hi) {
    if (!rt) return;
    Vec2 mn = rt->anchorMin, mx = rt->anchorMax;
    mn[axis] = lo;
    mx[axis] = hi;
    mn[1 - axis] = 0;
    mx[1 - axis] = 1;
    rt->anchorMin = mn;
    rt->anchorMax = mx;
}

// The anchors set by placeAlong are fractions of the parent, so the pointer has to be measured
// against that same parent. The handle's parent wins over the fill's, and the control's own
// rectangle is the last resort.
RectTransform* trackOf(RectTransform* handle, RectTransform* fill, GameObject& self) {
    for (RectTransform* rt : {handle, fill}) {
        if (rt && rt->gameObject().parent()) return &rectOf(*rt->gameObject().parent());
    }
    return &rectOf(self);
}

}  // namespace

float Slider::normalizedValue() const {
    // Equal limits would divide zero by zero. Swapped limits still work: from 10 to 0, a value of
    // 2.5 gives -7.5 / -10 = 0.75.
    return maxValue == minValue ? 0.0f : std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float n) {
    setValue(minValue + (maxValue - minValue) * n);
}
void Slider::setValue(float v) {
    set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    set(v, false);
}

void Slider::set(float v, bool notify) {
    // std::clamp needs its lower bound first, and maxValue may be the smaller of the two.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    const bool changed = v != value_;
    value_ = v;
    // Runs even for an unchanged value, since the limits or direction may have been altered. The
    // event comes last, so listeners find the new value in place, and setting the same value again
    // from a listener ends there.
    updateVisuals();
    if (changed && notify) onValueChanged.Invoke(value_);
}

void Slider::updateVisuals() {
    const int axis = sliderAxis(direction);
    const float n = normalizedValue();
    // With n = 0.25 the reversed fill covers 0.75 to 1 and the handle sits at 0.75.
    if (sliderReversed(direction)) {
        placeAlong(fillRect.get(), axis, 1 - n, 1);
        placeAlong(handleRect.get(), axis, 1 - n, 1 - n);
    } else {
        placeAlong(fillRect.get(), axis, 0, n);
        placeAlong(handleRect.get(), axis, n, n);
    }
    // The fill is stretched between its anchors and must add no length of its own. The handle's
    // two anchors coincide along the axis, so its sizeDelta is its length and is left alone.
    if (RectTransform* f = fillRect.get()) f->sizeDelta[axis] = 0, f->anchoredPosition[axis] = 0;
    if (RectTransform* h = handleRect.get()) h->anchoredPosition[axis] = 0;
}

void Slider::updateDrag(const PointerEventData& e) {
    const RectTransform* track = trackOf(handleRect.get(), fillRect.get(), gameObject());
    setNormalizedValue(trackFraction(*track, e.position, direction));
}

void Slider::OnPointerDown(PointerEventData& e) {
    if (!IsInteractable()) return;
    Selectable::OnPointerDown(e);
    updateDrag(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) updateDrag(e);
}

void Scrollbar::setValue(float v) {
    set(v, true);
}
void Scrollbar::SetValueWithoutNotify(float v) {
    set(v, false);
}

void Scrollbar::setSize(float s) {
    size_ = std::clamp(s, 0.0f, 1.0f);
    updateVisuals();
}

void Scrollbar::set(float v, bool notify) {
    v = std::clamp(v, 0.0f, 1.0f);
    // Snaps to evenly spaced stops: with 5 steps, 0.6 * 4 = 2.4 rounds to 2 and gives 0.5. A count
    // of 0 or 1 leaves the value continuous and avoids dividing by zero.
    if (numberOfSteps > 1) v = std::round(v * float(numberOfSteps - 1)) / float(numberOfSteps - 1);
    const bool changed = v != value_;
    value_ = v;
    updateVisuals();
    if (changed && notify) onValueChanged.Invoke(value_);
}

void Scrollbar::updateVisuals() {
    const int axis = sliderAxis(direction);
    // The handle's low edge moves only over the part it does not cover. Value 0.25 with size 0.2
    // gives 0.2 to 0.4, or 0.6 to 0.8 when reversed.
    const float lo = value_ * (1 - size_);
    if (sliderReversed(direction)) {
        placeAlong(handleRect.get(), axis, 1 - lo - size_, 1 - lo);
    } else {
        placeAlong(handleRect.get(), axis, lo, lo + size_);
    }
    if (RectTransform* h = handleRect.get()) h->sizeDelta = {0, 0}, h->anchoredPosition = {0, 0};
}

void Scrollbar::OnPointerDown(PointerEventData& e) {
    if (!IsInteractable()) return;
    Selectable::OnPointerDown(e);
    // A press off the handle jumps the handle's centre there; on the handle it is grabbed.
    RectTransform* h = handleRect.get();
    if (h && h->screenRect().Contains(e.position)) {
        // Remembers where the handle was grabbed, so the drag that follows moves it without a jump
        // and the press alone leaves the value unchanged.
        grabOffset_ = e.position - h->screenRect().center();
    } else {
        grabOffset_ = {0, 0};
        OnDrag(e);
    }
}

void Scrollbar::OnBeginDrag(PointerEventData&) {}

void Scrollbar::OnDrag(PointerEventData& e) {
    if (!IsInteractable()) return;
    const RectTransform* track = trackOf(handleRect.get(), nullptr, gameObject());
    const Rect r = track->screenRect();
    const int axis = sliderAxis(direction);
    // The handle's travel in screen units; a handle as long as the track has none, and the value
    // stays as it is.
    const float len = r.size()[axis] * (1 - size_);
    if (len <= 0) return;
    // Goes from the handle's centre to its low edge, relative to the track's start. On a track of
    // 200 with size 0.2, a centre at 100 gives 100 - 20 = 80, and 80 / 160 is a value of 0.5.
    const float handleLo = (e.position - grabOffset_)[axis] - r.size()[axis] * size_ * 0.5f - r.min()[axis];
    float f = std::clamp(handleLo / len, 0.0f, 1.0f);
    if (sliderReversed(direction)) f = 1 - f;
    setValue(f);
}

}  // namespace tv
