/*
 * Turns the frame's input into calls on the components under the pointer. process updates the
 * pointer, raycasts the laid-out graphics, then handles press, release or drag, hover changes,
 * scrolling and the selected object, in that order. The steps share mouse_: press records the
 * targets that drag and release read back on later frames, and release clears them. Targets that
 * outlive a call are held as Ref, because handlers may destroy objects in between.
 */
#include "platform/ui/EventSystem.h"

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UISystem.h"

#include <algorithm>

namespace tv {
namespace {

constexpr double kDoubleClickTime = 0.3;

// Kept in the order of enabling, so current() prefers the system that was enabled earliest.
std::vector<Ref<EventSystem>>& liveSystems() {
    static std::vector<Ref<EventSystem>> v;
    return v;
}

// Unscaled time keeps the double-click window independent of the game's time scale.
double realNow() {
    World* w = World::currentOrNull();
    return w ? w->clock().unscaledTime : 0.0;
}

}  // namespace

TV_REFLECT(EventSystem) {
    r.field("pixelDragThreshold", &EventSystem::pixelDragThreshold);
}

EventSystem* EventSystem::current() {
    auto& v = liveSystems();
    // Dead references go first, because the loop below dereferences each entry unchecked.
    std::erase_if(v, [](const Ref<EventSystem>& r) { return !r; });
    for (const Ref<EventSystem>& r : v) {
        if (r->isActiveAndEnabled()) return r.get();
    }
    return nullptr;
}

void EventSystem::OnEnable() {
    liveSystems().emplace_back(this);
}

void EventSystem::OnDisable() {
    std::erase_if(liveSystems(), [this](const Ref<EventSystem>& r) { return !r || r.get() == this; });
}

// The old object is told while it is still the selected one, and the new one after selected_ has
// changed. A selection requested from inside either handler is dropped, not queued. Passing null
// clears the selection.
void EventSystem::SetSelectedGameObject(GameObject* go) {
    if (selecting_ || selected_.get() == go) return;
    selecting_ = true;  // a deselect handler that selects again must not recurse
    GameObject* old = selected_.get();
    ExecuteEvents<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    selected_ = go;
    ExecuteEvents<ISelectHandler>(go, [](ISelectHandler& h) { h.OnSelect(); });
    selecting_ = false;
}

bool EventSystem::IsPointerOverGameObject() const {
    return bool(mouse_.pointerEnter);
}

// Negative ids mean the main pointer. Fingers are those of the last process call, and an id not
// among them gives false.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    if (pointerId < 0) return IsPointerOverGameObject();
    for (const FingerOver& f : fingers_) {
        if (f.fingerId == pointerId) return f.over;
    }
    return false;
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 screen) const {
    std::vector<RaycastResult> out;
    World* w = World::currentOrNull();
    UISystem* ui = w ? UISystem::of(*w) : nullptr;
    if (!ui) return out;
    const auto& entries = ui->layout().entries();
    int depth = 0;
    // Entries are walked backwards to get the topmost first. The depth also counts skipped
    // entries, so it is not an index into the result: if the topmost entry takes no raycasts, the
    // first hit has depth 1.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it, ++depth) {
        const UIDrawEntry& e = *it;
        if (!e.graphic || !e.blocksRaycasts || !e.raycastable || !e.graphic->raycastTarget) continue;
        if (e.clip && !e.clip->Contains(screen)) continue;
        if (!e.graphic->isActiveAndEnabled() || !e.graphic->hitTest(screen)) continue;
        out.push_back(RaycastResult{&e.graphic->gameObject(), e.graphic, depth});
    }
    return out;
}

// Compares the old and new chains of ancestors. Exits run from the innermost object outward,
// enters from the outermost inward, and shared ancestors get neither: moving between two buttons
// in one panel leaves the panel undisturbed.
void EventSystem::handleEnterExit(GameObject* over) {
    std::vector<Ref<GameObject>> chain;
    for (GameObject* g = over; g; g = g->parent()) chain.emplace_back(g);
    const auto contains = [](const std::vector<Ref<GameObject>>& v, const Ref<GameObject>& x) {
        return std::find(v.begin(), v.end(), x) != v.end();
    };
    // A copy, since hovered is replaced before the enter pass, which still needs the old chain.
    const auto old = mouse_.hovered;
    for (const Ref<GameObject>& g : old) {
        if (g && !contains(chain, g)) {
            ExecuteEvents<IPointerExitHandler>(g.get(),
                                               [&](IPointerExitHandler& h) { h.OnPointerExit(mouse_); });
        }
    }
    mouse_.hovered = chain;
    mouse_.pointerEnter = over;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (*it && !contains(old, *it)) {
            ExecuteEvents<IPointerEnterHandler>(it->get(),
                                                [&](IPointerEnterHandler& h) { h.OnPointerEnter(mouse_); });
        }
    }
}

void EventSystem::press(GameObject* over, const RaycastResult& hit) {
    PointerEventData& e = mouse_;
    e.eligibleForClick = true;
    e.delta = {0, 0};
    e.dragging = false;
    e.useDragThreshold = true;
    e.pressPosition = e.position;
    e.pointerPressRaycast = hit;
    e.used = false;
    // A press elsewhere than on the selected element clears the selection; the element pressed
    // selects itself in its own press handler.
    if (GetEventHandler<ISelectHandler>(over) != selected_.get()) SetSelectedGameObject(nullptr);
    GameObject* pressed = nullptr;
    // The down event stops at the first object that handles it; ancestors further up do not
    // receive it.
    for (GameObject* g = over; g && !pressed; g = g->parent()) {
        if (ExecuteEvents<IPointerDownHandler>(g, [&](IPointerDownHandler& h) { h.OnPointerDown(e); }))
            pressed = g;
    }
    // With no down handler, the nearest click handler is recorded instead, so release can still
    // click it.
    if (!pressed) pressed = GetEventHandler<IPointerClickHandler>(over);
    const double now = realNow();
    // clickTime still holds the previous press here. Presses on one object at 0, 0.2 and 0.4
    // seconds count 1, 2 and 3, as each is measured from the one before; another at 0.8 starts
    // again at 1.
    if (pressed && Ref<GameObject>(pressed) == lastClicked_ && now - e.clickTime < kDoubleClickTime) {
        ++e.clickCount;
    } else {
        e.clickCount = 1;
    }
    e.clickTime = now;
    lastClicked_ = pressed;
    e.pointerPress = pressed;
    e.rawPointerPress = over;
    // Looked up separately from pointerPress, so it may be another object. It is only a candidate
    // until drag() sees enough movement.
    e.pointerDrag = GetEventHandler<IDragHandler>(over);
    if (e.pointerDrag) {
        ExecuteEvents<IInitializePotentialDragHandler>(
            e.pointerDrag.get(), [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(e); });
    }
}

// A click needs the nearest click handler under the pointer to be the pressed object, so sliding
// between children of one button still clicks, while sliding off it does not. The press state is
// cleared last, because the up, click and end-drag handlers read it.
void EventSystem::release(GameObject* over) {
    PointerEventData& e = mouse_;
    GameObject* pressed = e.pointerPress.get();
    ExecuteEvents<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    GameObject* clickHandler = GetEventHandler<IPointerClickHandler>(over);
    if (pressed && pressed == clickHandler && e.eligibleForClick) {
        ExecuteEvents<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
    }
    if (e.pointerDrag && e.dragging) {
        ExecuteEvents<IEndDragHandler>(e.pointerDrag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(e); });
    }
    e.eligibleForClick = false;
    e.pointerPress = nullptr;
    e.rawPointerPress = nullptr;
    e.dragging = false;
    e.pointerDrag = nullptr;
}

void EventSystem::drag() {
    PointerEventData& e = mouse_;
    GameObject* target = e.pointerDrag.get();
    if (!target) return;
    if (!e.dragging) {
        // Measured in a straight line from the press: with the default threshold of 10, a move of
        // (6, 7) is about 9.2 and does not start a drag, while (6, 8) is exactly 10 and does. A
        // handler can clear useDragThreshold at press time to skip the wait.
        const float moved = glm::length(e.position - e.pressPosition);
        if (e.useDragThreshold && moved < float(pixelDragThreshold)) return;
        ExecuteEvents<IBeginDragHandler>(target, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
        e.dragging = true;
    }
    // Dragging something other than the pressed element (a scroll view under a button) cancels
    // the press: no click follows.
    if (e.pointerPress && e.pointerPress != e.pointerDrag) {
        ExecuteEvents<IPointerUpHandler>(e.pointerPress.get(),
                                         [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
        e.eligibleForClick = false;
        e.pointerPress = nullptr;
        e.rawPointerPress = nullptr;
    }
    if (e.delta != Vec2(0, 0)) ExecuteEvents<IDragHandler>(target, [&](IDragHandler& h) { h.OnDrag(e); });
}

void EventSystem::process() {
    PointerEventData& e = mouse_;
    // Without any pointer nothing is hit, whatever position was last reported. The button-up test
    // keeps the raycast alive on the release frame even when no touch is left, as release needs
    // the element underneath.
    const bool hasPointer = Input::mousePresent() || Input::touchCount() > 0 || Input::GetMouseButton(0) ||
                            Input::GetMouseButtonUp(0);
    const Vec2 pos = Vec2(Input::mousePosition());
    e.delta = pos - e.position;
    e.position = pos;
    e.scrollDelta = Input::mouseScrollDelta();

    const auto hits = hasPointer ? RaycastAll(pos) : std::vector<RaycastResult>{};
    const RaycastResult top = hits.empty() ? RaycastResult{} : hits.front();
    e.pointerCurrentRaycast = top;
    GameObject* over = top.gameObject;

    fingers_.clear();
    for (int i = 0; i < Input::touchCount(); ++i) {
        const Touch t = Input::GetTouch(i);
        // The first touch reuses the pointer's raycast; each further touch needs its own.
        fingers_.push_back({t.fingerId, i == 0 ? over != nullptr : !RaycastAll(t.position).empty()});
    }

    if (Input::GetMouseButtonDown(0)) {
        // Hover is updated first, so enter handlers run before down handlers even if the pointer
        // was over nothing until now.
        handleEnterExit(over);
        press(over, top);
    }
    // Not an else of the press above, so a press and release within one frame both run, in that
    // order.
    if (Input::GetMouseButtonUp(0)) {
        release(over);
    } else if (Input::GetMouseButton(0)) {
        drag();
    }
    // Hover ends once there is neither mouse nor touch, except on the release frame, which keeps
    // its element.
    if (Input::touchCount() == 0 && !Input::mousePresent() && !Input::GetMouseButtonUp(0)) over = nullptr;
    if (e.pointerEnter.get() != over) handleEnterExit(over);

    if (e.scrollDelta != Vec2(0, 0)) {
        if (GameObject* h = GetEventHandler<IScrollHandler>(over)) {
            ExecuteEvents<IScrollHandler>(h, [&](IScrollHandler& s) { s.OnScroll(e); });
        }
    }
    // An inactive object stays selected but gets no updates until it is active again.
    if (GameObject* sel = selected_.get(); sel && sel->activeInHierarchy()) {
        ExecuteEvents<IUpdateSelectedHandler>(sel, [](IUpdateSelectedHandler& h) { h.OnUpdateSelected(); });
    }
}

}  // namespace tv
