/*
 * Moves the main camera so that the world point grabbed at the press stays under the pointer.
 * Start takes the range from the map's end pieces; LateUpdate then records the grabbed point in
 * Origin on a press and works out a new camera position from it while the button is held.
 */
#include "camera/DragCamScript.h"

#include "camera/CameraFollow.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"

namespace tv {

namespace {

bool overControl() {
    EventSystem* events = EventSystem::current();
    return events && events->IsPointerOverGameObject();
}

}  // namespace

void DragCamScript::Start() {
    if (GameObject* first = world().FindWithTag("firstmap")) leftpos = first->transform().position().x;
    if (GameObject* last = world().FindWithTag("lastmap")) rightpos = last->transform().position().x;
    Origin = Vec3{0, 0, 0};
}

void DragCamScript::LateUpdate() {
    Camera* cam = Camera::main();
    if (!cam) return;
    Transform& view = cam->transform();
    if (Input::GetMouseButtonDown(0)) {
        dragging_ = false;
        if (overControl()) return;
        Origin = cam->ScreenToWorldPoint(Input::mousePosition());
        // Clearing the target here means that a target seen later in this drag was set after the
        // press.
        if (CameraFollow::instance) CameraFollow::instance->target = nullptr;
        dragging_ = true;
    }
    if (!Input::GetMouseButton(0) || !dragging_ || overControl()) return;
    const Vec3 p = cam->ScreenToWorldPoint(Input::mousePosition());
    const Vec3 at = view.position();
    Diference = p - at;
    // With Origin.x 5, the camera at 0 and the pointer now over 3, Diference.x is 3 and the camera
    // goes to 2, which brings the pointer back over 5.
    newpos = Vec3{Origin.x - Diference.x, at.y, at.z};
    const bool following = CameraFollow::instance && CameraFollow::instance->target;
    if (following || (leftpos < newpos.x && newpos.x < rightpos)) view.setPosition(newpos);
}

TV_REFLECT(DragCamScript) {
    r.field("Origin", &DragCamScript::Origin);
    r.field("Diference", &DragCamScript::Diference);
    r.field("newpos", &DragCamScript::newpos);
    r.field("leftpos", &DragCamScript::leftpos);
    r.field("rightpos", &DragCamScript::rightpos);
}

}  // namespace tv
