/*
 * Turns wheel, horizontal axis and digit keys into camera size, camera x and slot button presses.
 * Update runs the three steps in turn; each reads its own input and returns early when there is
 * nothing to do. The zoom also passes its size to GameManager, and the pan borrows its range from
 * DragCamMenu when that component sits on the main camera.
 */
#include "camera/DesktopControls.h"

#include "battle/GameManager.h"
#include "camera/CameraFollow.h"
#include "camera/DragCamMenu.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <array>

namespace tv {

int DesktopControls::SlotForKey(int keyIndex) {
    const int first = int(Key::Alpha0);
    if (keyIndex < first || keyIndex > int(Key::Alpha9)) return 0;
    const int digit = keyIndex - first;
    // Alpha1 to Alpha9 give 1 to 9, while Alpha0 stands for the tenth slot.
    return digit == 0 ? 10 : digit;
}

void DesktopControls::Update() {
    zoom();
    pan();
    slots();
}

void DesktopControls::zoom() {
    const float notches = Input::mouseScrollDelta().y;
    if (notches == 0) return;
    if (EventSystem* events = EventSystem::current(); events && events->IsPointerOverGameObject()) return;
    Camera* cam = Camera::main();
    if (!cam) return;
    // Scrolling by a positive amount shrinks the size and so zooms in: from 5, two notches of 0.25
    // give 4.5.
    const float size = std::clamp(cam->orthographicSize - notches * wheelStep, minSize, maxSize);
    GameManager* gm = GameManager::instance.get();
    if (gm) gm->SetStandardCameraSize(size);
    // While the manager is zooming, it gets the new size but the camera's own size is left alone.
    if (!gm || !gm->zooming()) cam->orthographicSize = size;
}

void DesktopControls::pan() {
    const float axis = Input::GetAxis("Horizontal");
    if (axis == 0) {
        panning_ = false;
        return;
    }
    // The follow is stopped on the first frame of a pan only; panning_ clears again once the axis
    // reads 0.
    if (!panning_ && CameraFollow::instance) CameraFollow::instance->StopFollowCam();
    panning_ = true;
    Camera* cam = Camera::main();
    if (!cam) return;
    Transform& view = cam->transform();
    Vec3 p = view.position();
    p.x += axis * panSpeed * Time::unscaledDeltaTime();
    if (const DragCamMenu* drag = cam->gameObject().GetComponent<DragCamMenu>()) p.x = drag->limited(p.x);
    view.setPosition(p);
}

void DesktopControls::slots() {
    GameManager* gm = GameManager::instance.get();
    if (!gm || gm->gameOver || Time::timeScale() == 0) return;
    const std::array<Ref<Button>*, 10> buttons = {
        &gm->ButtonSlot1, &gm->ButtonSlot2, &gm->ButtonSlot3, &gm->ButtonSlot4, &gm->ButtonSlot5,
        &gm->ButtonSlot6, &gm->ButtonSlot7, &gm->ButtonSlot8, &gm->ButtonSlot9, &gm->ButtonSlot10};
    for (int k = int(Key::Alpha0); k <= int(Key::Alpha9); ++k) {
        if (!Input::GetKeyDown(Key(k))) continue;
        // SlotForKey gives 1 to 10 here, so the index stays within 0 to 9.
        Button* button = buttons[size_t(SlotForKey(k) - 1)]->get();
        if (button && button->gameObject().activeInHierarchy()) button->Press();
    }
}

TV_REFLECT(DesktopControls) {
    r.field("minSize", &DesktopControls::minSize);
    r.field("maxSize", &DesktopControls::maxSize);
    r.field("wheelStep", &DesktopControls::wheelStep);
    r.field("panSpeed", &DesktopControls::panSpeed);
}

}  // namespace tv
