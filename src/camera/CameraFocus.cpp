/*
 * Offers jumps to the nearest left-tagged unit beyond the view on either side. Start schedules
 * CheckSoldier, which shows or hides the buttons by the same searches that MoveRight and MoveLeft
 * repeat on use; the chosen unit goes to the shared camera follower.
 */
#include "camera/CameraFocus.h"

#include "camera/CameraFollow.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace tv {

namespace {

void show(const Ref<GameObject>& button, bool on) {
    if (button) button->SetActive(on);
}

void follow(GameObject* unit) {
    if (unit && CameraFollow::instance) CameraFollow::instance->FollowCam(unit);
}

}  // namespace

void CameraFocus::Start() {
    InvokeRepeating("CheckSoldier", 3, 3);
}

void CameraFocus::CheckSoldier() {
    show(buttonRight, FindRight() != nullptr);
    show(buttonLeft, FindLeft() != nullptr);
}

GameObject* CameraFocus::FindRight() const {
    const float from = transform().position().x + 5;
    GameObject* best = nullptr;
    for (GameObject* unit : world().FindGameObjectsWithTag("left")) {
        const float x = unit->transform().position().x;
        // The smallest x strictly beyond the limit wins: from 0 the limit is 5, so of units at 3,
        // 8 and 12 the one at 8 is taken.
        if (x > from && (!best || x < best->transform().position().x)) best = unit;
    }
    return best;
}

GameObject* CameraFocus::FindLeft() const {
    const float from = transform().position().x - 10;
    GameObject* best = nullptr;
    for (GameObject* unit : world().FindGameObjectsWithTag("left")) {
        const float x = unit->transform().position().x;
        // Here the largest x wins: from 0, units at -8, -15 and -30 give -15.
        if (x < from && (!best || x > best->transform().position().x)) best = unit;
    }
    return best;
}

void CameraFocus::MoveRight() {
    // Searched again because the last check may be out of date; a null result moves nothing, but
    // the button is hidden either way.
    follow(FindRight());
    show(buttonRight, false);
}

void CameraFocus::MoveLeft() {
    follow(FindLeft());
    show(buttonLeft, false);
}

TV_REFLECT(CameraFocus) {
    r.field("buttonRight", &CameraFocus::buttonRight);
    r.field("buttonLeft", &CameraFocus::buttonLeft);
    r.op("CheckSoldier", &CameraFocus::CheckSoldier);
    r.op("MoveRight", &CameraFocus::MoveRight);
    r.op("MoveLeft", &CameraFocus::MoveLeft);
}

}  // namespace tv
