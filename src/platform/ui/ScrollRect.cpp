/*
 * Scrolls a content rectangle behind a view by changing its anchoredPosition. Drags, the wheel,
 * scrollbars and the per-frame spring and inertia all end in setContentPosition, which lays the
 * content out again, updates the scrollbars and raises onValueChanged. Edges are compared in
 * screen pixels through bounds(), while positions and velocity are in the units of the content's
 * parent; unitsPerPixel() converts between them.
 */
#include "platform/ui/ScrollRect.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

#include <cmath>

namespace tv {
namespace {

constexpr float kWheelStep = 30;  // canvas units per wheel notch at sensitivity 1

// Resistance past an edge: the result grows ever more slowly and stays below the view's size. With
// a view of 200, a pull of 100 gives (1 - 1 / 1.275) * 200, about 43.
float rubberDelta(float overStretching, float viewSize) {
    return (1 - 1 / (std::abs(overStretching) * 0.55f / std::max(1.0f, viewSize) + 1)) * viewSize *
           (overStretching < 0 ? -1.0f : 1.0f);
}

// A critically damped spring towards `target` (the usual smooth-damp step).
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime;
    const float x = omega * dt;
    const float exp = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float out = target + (change + temp) * exp;
    // The step reached or passed the target, so it stops there with zero velocity instead of
    // swinging back. `dt` must be above 0, which LateUpdate checks.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = (out - target) / dt;
    }
    return out;
}

}  // namespace

TV_REFLECT(ScrollRect) {
    r.field("content", &ScrollRect::content);
    r.field("viewport", &ScrollRect::viewport);
    r.field("horizontal", &ScrollRect::horizontal);
    r.field("vertical", &ScrollRect::vertical);
    r.field("movementType", &ScrollRect::movementType);
    r.field("elasticity", &ScrollRect::elasticity);
    r.field("inertia", &ScrollRect::inertia);
    r.field("decelerationRate", &ScrollRect::decelerationRate);
    r.field("scrollSensitivity", &ScrollRect::scrollSensitivity);
    r.field("horizontalScrollbar", &ScrollRect::horizontalScrollbar);
    r.field("verticalScrollbar", &ScrollRect::verticalScrollbar);
    r.field("onValueChanged", &ScrollRect::onValueChanged);
}

RectTransform& ScrollRect::view() {
    return viewport ? *viewport : rectOf(gameObject());
}

// Lays out the content alone from its parent's last computed values, so its screen rectangle
// matches a position changed since the layout pass. The content's children are not laid out here.
void ScrollRect::refreshContent() {
    RectTransform* c = content.get();
    if (!c || !c->gameObject().parent()) return;
    const RectTransform& p = rectOf(*c->gameObject().parent());
    c->layout(p.rect(), p.screenPivot(), p.pixelScale(), p.canvas(), p.layoutFrame());
}

// Uses the parent's scale rather than the content's own, because anchoredPosition is measured in
// the parent's units.
Vec2 ScrollRect::unitsPerPixel() {
    RectTransform* c = content.get();
    if (!c || !c->gameObject().parent()) return {1, 1};
    const Vec2 s = rectOf(*c->gameObject().parent()).pixelScale();
    return {s.x == 0 ? 1 : 1 / s.x, s.y == 0 ? 1 : 1 / s.y};
}

void ScrollRect::bounds(Rect& viewR, Rect& contentR) {
    refreshContent();
    viewR = view().screenRect();
    contentR = content ? content->screenRect() : viewR;
    const Vec2 pivot = content ? content->pivot : Vec2(0.5f, 0.5f);
    Vec2 lo = contentR.min(), hi = contentR.max();
    for (int a = 0; a < 2; ++a) {
        // Content smaller than the view is widened to the view's size, with the gap shared out by
        // the pivot. For a view 300 high, content 200 high and pivot y 1, all 100 go below, so
        // content aligned to the top counts as in place.
        const float excess = viewR.size()[a] - contentR.size()[a];
        if (excess > 0) {
            lo[a] -= excess * pivot[a];
            hi[a] += excess * (1 - pivot[a]);
        }
    }
    contentR = Rect::MinMax(lo, hi);
}

// The correction to add to a move of `delta` so that the content still covers the view; zero if it
// does. With a view of 0 to 300, a scale of 1 and content that would start at 40, the result is
// -40. Content is never smaller than the view here, so at most one edge per axis can be inside it.
Vec2 ScrollRect::offsetFor(Vec2 delta) {
    Rect v, c;
    bounds(v, c);
    const Vec2 px = delta / unitsPerPixel();
    Vec2 offset{0, 0};
    if (movementType == MovementType::Unrestricted) return offset;
    for (int a = 0; a < 2; ++a) {
        if ((a == 0 && !horizontal) || (a == 1 && !vertical)) continue;
        const float lo = c.min()[a] + px[a], hi = c.max()[a] + px[a];
        if (lo > v.min()[a] + 0.001f) {
            offset[a] = v.min()[a] - lo;
        } else if (hi < v.max()[a] - 0.001f) {
            offset[a] = v.max()[a] - hi;
        }
    }
    return offset * unitsPerPixel();
}

void ScrollRect::setContentPosition(Vec2 p) {
    RectTransform* c = content.get();
    if (!c) return;
    // A disabled axis keeps its position, so callers may pass both without checking. If nothing
    // moves, no event is raised.
    if (!horizontal) p.x = c->anchoredPosition.x;
    if (!vertical) p.y = c->anchoredPosition.y;
    if (p == c->anchoredPosition) return;
    c->anchoredPosition = p;
    refreshContent();
    updateScrollbars();
    onValueChanged.Invoke(normalizedPosition());
}

Vec2 ScrollRect::normalizedPosition() {
    Rect v, c;
    bounds(v, c);
    Vec2 out{0, 0};
    for (int a = 0; a < 2; ++a) {
        const float room = c.size()[a] - v.size()[a];
        // 0 means the content's lower or left edge meets the view's, 1 the upper or right. A view
        // of 0 to 300 over content from -50 to 450 has 200 of room and gives 50 / 200 = 0.25. With
        // no room the answer is just 0 or 1, which avoids dividing by zero.
        out[a] = room <= 0.001f ? (v.min()[a] > c.min()[a] ? 1.0f : 0.0f) : (v.min()[a] - c.min()[a]) / room;
    }
    return out;
}

void ScrollRect::setNormalizedPosition(Vec2 p) {
    // Each axis is a move of its own, so onValueChanged can run twice.
    setNormalized(p.x, 0);
    setNormalized(p.y, 1);
}

void ScrollRect::setNormalized(float value, int axis) {
    if (!content) return;
    Rect v, c;
    bounds(v, c);
    const float room = c.size()[axis] - v.size()[axis];
    // The inverse of normalizedPosition: 0.25 with 200 of room wants the content's edge 50 pixels
    // before the view's.
    const float wantMin = v.min()[axis] - value * room;
    Vec2 p = content->anchoredPosition;
    p[axis] += (wantMin - c.min()[axis]) * unitsPerPixel()[axis];
    setContentPosition(p);
}

void ScrollRect::updateScrollbars() {
    Rect v, c;
    bounds(v, c);
    const Vec2 n = normalizedPosition();
    Scrollbar* bars[2] = {horizontalScrollbar.get(), verticalScrollbar.get()};
    for (int a = 0; a < 2; ++a) {
        if (!bars[a]) continue;
        // The handle's size is the visible share of the content: 300 of 500 gives 0.6.
        bars[a]->setSize(c.size()[a] > 0 ? std::clamp(v.size()[a] / c.size()[a], 0.0f, 1.0f) : 1.0f);
        // Must stay silent: the listeners added in Start would turn a notification into another
        // scroll.
        bars[a]->SetValueWithoutNotify(n[a]);
    }
}

void ScrollRect::Start() {
    // A second Start must not add the listeners twice.
    if (listening_) return;
    listening_ = true;
    // The listeners hold a Ref and test it, since a scrollbar can outlive this object.
    Ref<ScrollRect> self(this);
    if (Scrollbar* h = horizontalScrollbar.get()) {
        h->onValueChanged.AddListener([self](float v) {
            if (self) self->setNormalized(v, 0);
        });
    }
    if (Scrollbar* s = verticalScrollbar.get()) {
        s->onValueChanged.AddListener([self](float v) {
            if (self) self->setNormalized(v, 1);
        });
    }
    if (content) prevPosition_ = content->anchoredPosition;
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    // Stops any remaining glide before a drag begins.
    velocity = {0, 0};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!content) return;
    dragging_ = true;
    // From the press, not from where the drag threshold was passed: the grabbed point stays under
    // the finger.
    pointerStart_ = e.pressPosition;
    contentStart_ = content->anchoredPosition;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !content) return;
    // Measured from the start of the drag rather than added up per event, so distance lost at an
    // edge doesn't shift the grabbed point when the pointer comes back.
    Vec2 pos = contentStart_ + (e.position - pointerStart_) * unitsPerPixel();
    const Vec2 offset = offsetFor(pos - content->anchoredPosition);
    // This alone stops the content at the edge. Elastic then lets it back out by the damped
    // amount, so a pull 100 too far in a view of 200 shows about 43.
    pos += offset;
    if (movementType == MovementType::Elastic) {
        const Vec2 viewSize = view().screenRect().size() * unitsPerPixel();
        for (int a = 0; a < 2; ++a) {
            if (offset[a] != 0) pos[a] -= rubberDelta(offset[a], viewSize[a]);
        }
    }
    setContentPosition(pos);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!content) return;
    Vec2 d = e.scrollDelta;
    d.y = -d.y;
    if (vertical && !horizontal) {
        // With one axis enabled, the stronger component of the wheel drives it, so a sideways
        // wheel can scroll a vertical list.
        if (std::abs(d.x) > std::abs(d.y)) d.y = d.x;
        d.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::abs(d.y) > std::abs(d.x)) d.x = d.y;
        d.y = 0;
    }
    Vec2 pos = content->anchoredPosition + d * scrollSensitivity * kWheelStep;
    // Only Clamped stops at the edge here; an Elastic list may pass it and is pulled back by
    // LateUpdate.
    if (movementType == MovementType::Clamped) pos += offsetFor(pos - content->anchoredPosition);
    setContentPosition(pos);
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    const float dt = Time::unscaledDeltaTime();
    if (dt <= 0) return;
    // A zero move asks how far the content is out of place now, which also catches content or a
    // view that changed size.
    const Vec2 offset = offsetFor({0, 0});
    if (!dragging_ && (offset != Vec2(0, 0) || velocity != Vec2(0, 0))) {
        Vec2 pos = c->anchoredPosition;
        for (int a = 0; a < 2; ++a) {
            if (movementType == MovementType::Elastic && offset[a] != 0) {
                float v = velocity[a];
                // The spring's target is the position at which the edge meets the view, and it
                // carries on from the drag's velocity.
                pos[a] = smoothDamp(pos[a], pos[a] + offset[a], v, elasticity, dt);
                if (std::abs(v) < 1) v = 0;
                velocity[a] = v;
            } else if (inertia) {
                // The power makes the slowdown independent of the frame rate: at a rate of 0.135,
                // a speed of 1000 falls to 135 after one second. Below 1 unit per second it is cut
                // to zero so that the glide ends.
                velocity[a] *= std::pow(decelerationRate, dt);
                if (std::abs(velocity[a]) < 1) velocity[a] = 0;
                pos[a] += velocity[a] * dt;
            } else {
                velocity[a] = 0;
            }
        }
        if (movementType == MovementType::Clamped) pos += offsetFor(pos - c->anchoredPosition);
        setContentPosition(pos);
    }
    if (dragging_ && inertia) {
        const Vec2 v = (c->anchoredPosition - prevPosition_) / dt;
        // Blends a tenth of a second's worth of movement, so one uneven frame doesn't decide the
        // speed at release; a frame of 0.02 s has a weight of 0.2.
        velocity = velocity + (v - velocity) * std::min(1.0f, dt * 10);
    }
    prevPosition_ = c->anchoredPosition;
    // Runs even when nothing scrolled, because the sizes behind the handle may have changed.
    updateScrollbars();
}

}  // namespace tv
