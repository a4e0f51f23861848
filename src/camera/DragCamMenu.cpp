/*
 * Drags its own object along x with the mouse or the first finger. Each Update first tries to take
 * the map's limits, then hands the frame to the touch or the mouse path. Both paths use begin,
 * which records the press point and the position at that moment, and dragTo, which works out the
 * new position from that pair. Only begin sets dragging_, and dragTo does nothing without it.
 */
#include "camera/DragCamMenu.h"

#include "camera/CameraFollow.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"

#include <algorithm>

namespace tv {

void DragCamMenu::Start() {
    // A desktop build reads the mouse; touches, when a screen has them, take their own path.
    isEditor = true;
    cameraStartPosition = transform().position();
}

Camera* DragCamMenu::camera() const {
    if (Camera* own = gameObject().GetComponent<Camera>()) return own;
    return Camera::main();
}

float DragCamMenu::limited(float x) const {
    // The left limit is applied last, so it wins when the limits cross: with left 3 and right 1,
    // any x gives 3.
    return std::max(leftLimit, std::min(x, rightLimit));
}

void DragCamMenu::takeMapLimits() {
    if (mapLimits_) return;
    GameObject* first = world().FindWithTag("firstmap");
    GameObject* last = world().FindWithTag("lastmap");
    // Until both end pieces exist the limits keep their field values, and the next Update tries
    // again.
    if (!first || !last) return;
    // End pieces at -10 and 10 give a range of -5.6 to 5.6.
    leftLimit = first->transform().position().x + kMapMargin;
    rightLimit = last->transform().position().x - kMapMargin;
    mapLimits_ = true;
}

void DragCamMenu::Update() {
    takeMapLimits();
    if (Input::touchCount() > 0) {
        touchFrame();
    } else if (isEditor) {
        mouseFrame();
    }
}

void DragCamMenu::begin(Vec3 screen) {
    if (CameraFollow::instance) CameraFollow::instance->StopFollowCam();
    dragging_ = true;
    dragStartPosition = screen;
    cameraStartPosition = transform().position();
}

void DragCamMenu::dragTo(Vec3 screen) {
    Camera* cam = camera();
    if (!cam || !dragging_) return;
    dragCurrentPosition = screen;
    // Both screen points go through the camera as it stands now, so its movement since the press
    // cancels out. Start 3 and current 1 give a difference of 2, which at dragSpeed 2 puts the
    // view 4 right of where the drag began.
    const Vec3 a = cam->ScreenToWorldPoint(dragStartPosition);
    const Vec3 b = cam->ScreenToWorldPoint(dragCurrentPosition);
    difference = Vec3{a.x - b.x, 0, a.z - b.z};
    newPositionX = limited(cameraStartPosition.x + difference.x * dragSpeed);
    const Vec3 p = transform().position();
    transform().setPosition({newPositionX, p.y, p.z});
}

// The press is tested against the controls first: a press on a button must not end the follow
// that the button may be about to start.
void DragCamMenu::mouseFrame() {
    if (Input::GetMouseButtonDown(0)) {
        dragging_ = false;
        if (IsPointerOverUIObject()) return;
        begin(Input::mousePosition());
    }
    if (Input::GetMouseButtonUp(0)) dragging_ = false;
    // Passing over a control only pauses the drag; dragging_ stays set, so it goes on once the
    // pointer leaves the control.
    if (Input::GetMouseButton(0) && !IsPointerOverUIObject()) dragTo(Input::mousePosition());
}

void DragCamMenu::touchFrame() {
    touch = Input::GetTouch(0);
    // A touch that ends over a control returns before the switch and leaves dragging_ set, so each
    // new touch clears it first.
    if (touch.phase == TouchPhase::Began) dragging_ = false;
    if (IsPointerOverUIObject()) return;
    const Vec3 screen{touch.position.x, touch.position.y, 0};
    switch (touch.phase) {
        case TouchPhase::Began:
            begin(screen);
            break;
        case TouchPhase::Moved:
            dragTo(screen);
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            dragging_ = false;
            break;
        case TouchPhase::Stationary:
            break;
    }
}

bool DragCamMenu::IsPointerOverUIObject() {
    eventSystem = EventSystem::current();
    if (!eventSystem) return false;
    if (eventSystem->IsPointerOverGameObject()) return true;
    if (Input::touchCount() > 0) return eventSystem->IsPointerOverGameObject(Input::GetTouch(0).fingerId);
    return false;
}

TV_REFLECT(DragCamMenu) {
    r.field("dragSpeed", &DragCamMenu::dragSpeed);
    r.field("leftLimit", &DragCamMenu::leftLimit);
    r.field("rightLimit", &DragCamMenu::rightLimit);
}

}  // namespace tv
