#pragma once
// Pointer events for the interface, and the event system that routes them.
//
// Each frame, in the input phase, the event system raycasts the pointer against every graphic that
// takes presses (topmost first), tracks the element under the pointer, and sends enter/exit, down,
// up, click, drag and scroll events to the nearest component up the hierarchy that handles them.
// A press selects the element it lands on (or clears the selection), so the selected element is
// already set when a click's actions run on release. A drag that starts inside a pressed button
// (a scroll view under it) cancels the button's click.
#include "platform/core/GameObject.h"
#include "platform/ui/UITypes.h"

#include <vector>

namespace tv {

class Graphic;

struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    int depth = 0;
};

struct PointerEventData {
    int pointerId = -1;   // -1 left mouse button (or the first touch), touches use their finger id
    Vec2 position{0, 0};  // screen pixels, y up
    Vec2 delta{0, 0};
    Vec2 pressPosition{0, 0};
    Vec2 scrollDelta{0, 0};
    int clickCount = 0;
    double clickTime = 0;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    Ref<GameObject> pointerEnter;
    Ref<GameObject> pointerPress;  // the element that will get the click
    Ref<GameObject> rawPointerPress;
    Ref<GameObject> pointerDrag;
    std::vector<Ref<GameObject>> hovered;  // the element under the pointer and its ancestors
    bool used = false;
    void Use() { used = true; }
};

// Components implement the events they answer.
struct IPointerEnterHandler {
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
struct IPointerExitHandler {
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct IInitializePotentialDragHandler {
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
struct IScrollHandler {
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& e) = 0;
};
struct ISelectHandler {
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};
struct IDeselectHandler {
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};
// Each frame while selected (text inputs read the keyboard here).
struct IUpdateSelectedHandler {
    virtual ~IUpdateSelectedHandler() = default;
    virtual void OnUpdateSelected() = 0;
};

class EventSystem : public Behaviour {
    TV_COMPONENT(EventSystem, Behaviour)

public:
    int pixelDragThreshold = 10;

    // The event system of the running world: the first enabled one. The interface adds one to a
    // scene that has a canvas but none of its own.
    static EventSystem* current();

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    void SetSelectedGameObject(GameObject* go);
    // Whether the pointer is over an element that takes presses; with a finger id, that finger.
    bool IsPointerOverGameObject() const;
    bool IsPointerOverGameObject(int pointerId) const;
    // Every element under a screen point, topmost first.
    std::vector<RaycastResult> RaycastAll(Vec2 screen) const;
    // The pointer's data of this frame (the mouse, or the first touch).
    const PointerEventData& pointer() const { return mouse_; }

    // Runs the frame's pointer and keyboard events (the interface system calls it after layout).
    void process();

    void OnEnable() override;
    void OnDisable() override;

private:
    struct FingerOver {
        int fingerId;
        bool over;
    };
    void handleEnterExit(GameObject* over);
    void press(GameObject* over, const RaycastResult& hit);
    void release(GameObject* over);
    void drag();
    Ref<GameObject> selected_;
    PointerEventData mouse_;
    std::vector<FingerOver> fingers_;
    Ref<GameObject> lastClicked_;
    bool selecting_ = false;
};

// The object on or above `go` with an enabled component implementing H; null if none.
template <class H>
GameObject* GetEventHandler(GameObject* go);
// Calls `fn` on every enabled component of `go` implementing H; false if there is none.
template <class H, class F>
bool ExecuteEvents(GameObject* go, F&& fn);

template <class H>
GameObject* GetEventHandler(GameObject* go) {
    for (GameObject* g = go; g; g = g->parent()) {
        for (const auto& c : g->components()) {
            auto* b = dynamic_cast<Behaviour*>(c.get());
            if (dynamic_cast<H*>(c.get()) && (!b || b->isActiveAndEnabled())) return g;
        }
    }
    return nullptr;
}

template <class H, class F>
bool ExecuteEvents(GameObject* go, F&& fn) {
    if (!go) return false;
    std::vector<Ref<Component>> targets;
    for (const auto& c : go->components()) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (dynamic_cast<H*>(c.get()) && (!b || b->isActiveAndEnabled())) targets.emplace_back(c.get());
    }
    for (const Ref<Component>& r : targets) {
        if (auto* handler = dynamic_cast<H*>(r.get())) fn(*handler);
    }
    return !targets.empty();
}

}  // namespace tv
