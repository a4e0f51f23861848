/*
 * Turns a press and release into a unit selection. Update notes the camera's position and the
 * frame at the press, then at the release rejects claimed presses, drags and taps over the
 * interface before passing the nearest left-tagged unit to the battle controller.
 */
#include "camera/ClickDetector.h"

#include "battle/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"

#include <cmath>

namespace tv {

namespace {

Vec2 cameraXY(const Camera& cam) {
    const Vec3 p = cam.transform().position();
    return {p.x, p.y};
}

}  // namespace

void ClickDetector::Update() {
    Camera* cam = Camera::main();
    if (!cam) return;
    if (Input::GetMouseButtonDown(0)) {
        mousepos1 = cameraXY(*cam);
        pressedAt_ = int64_t(Time::frameCount());
    }
    if (!Input::GetMouseButtonUp(0)) return;
    // A claim made at or after the press cancels its release: with a press at frame 100 and a
    // claim at 120 the release is ignored, while a new press at 200 is free. The first test keeps
    // the initial -1 values from counting as a claim.
    if (claimedAt_ >= 0 && claimedAt_ >= pressedAt_) return;
    const Vec3 world = cam->ScreenToWorldPoint(Input::mousePosition());
    mousepos2 = cameraXY(*cam);
    // The camera's movement is measured, not the mouse's: x going from 3.0 to 3.4 is a tap, to 3.6
    // a drag.
    if (std::fabs(mousepos1.x - mousepos2.x) >= kDragDistance) return;
    GameObject* nearest = NearestOwnUnit({world.x, world.y});
    if (!nearest) return;
    if (EventSystem* events = EventSystem::current(); events && events->IsPointerOverGameObject()) return;
    if (GameManager* gm = GameManager::instance.get()) gm->SelectObject(nearest);
}

// There is no distance limit, so null means that no such unit exists.
GameObject* ClickDetector::NearestOwnUnit(Vec2 p) const {
    GameObject* best = nullptr;
    float bestDistance = 0;
    for (GameObject* unit : world().FindGameObjectsWithTag("left")) {
        const Vec3 at = unit->transform().position();
        const float d = glm::length(Vec2{at.x, at.y} - p);
        if (!best || d < bestDistance) {
            best = unit;
            bestDistance = d;
        }
    }
    return best;
}

void ClickDetector::ClaimPress() {
    claimedAt_ = int64_t(Time::frameCount());
}

void ClickDetector::ClaimPress(World& world) {
    for (ClickDetector* detector : world.FindObjectsOfType<ClickDetector>()) detector->ClaimPress();
}

TV_REFLECT(ClickDetector) {
    r.field("mousepos1", &ClickDetector::mousepos1);
    r.field("mousepos2", &ClickDetector::mousepos2);
}

}  // namespace tv
