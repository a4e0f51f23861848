/*
 * Slides the camera along x after one unit and registers itself as the live camera rig. FollowCam
 * first resets the view through the battle controller, then raises it for certain units and sets
 * the target; FixedUpdate moves towards that target while there is one and the automatic camera is
 * on. Awake and OnDestroy keep a single registered follower.
 */
#include "camera/CameraFollow.h"

#include "battle/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/store/SettingsStore.h"

#include <algorithm>
#include <exception>

namespace tv {

Vec3 followStep(Vec3 position, Vec3 targetPosition, Vec3 offset, float smoothSpeed, Vec3& desired) {
    desired = Vec3{targetPosition.x + offset.x, position.y, position.z};
    // Covers a fixed share of the remaining gap: from 0 towards 8 at 0.125, x goes to 1, then to
    // 1.875. The clamp prevents overshooting.
    return position + (desired - position) * std::clamp(smoothSpeed, 0.0f, 1.0f);
}

void CameraFollow::Awake() {
    // A second follower removes itself, unless the registered one is already being destroyed; then
    // the newcomer takes over.
    if (instance && instance.get() != this && !instance->gameObject().destroying()) {
        Destroy(gameObject());
        return;
    }
    instance = this;
    CameraRig::setLive(this);
}

void CameraFollow::OnDestroy() {
    // A follower that lost or never had the registration must not clear the one now in place.
    if (instance.get() != this) return;
    instance.reset();
    CameraRig::setLive(nullptr);
}

void CameraFollow::FixedUpdate() {
    if (!target) return;
    // The automatic camera switched off stops the follow at once; the target is kept, so switching
    // it on again goes on following.
    if (SettingsStore::GetInt("CameraOff") == 1) return;
    smoothedPosition = followStep(transform().position(), target->transform().position(), offset, smoothSpeed,
                                  desiredPosition);
    transform().setPosition(smoothedPosition);
}

float CameraFollow::RaiseFor(const std::string& unitName) {
    if (unitName.find("aircraft_type4") != std::string::npos ||
        unitName.find("aircraft_type5") != std::string::npos)
        return 2;
    if (unitName.find("ballistics_type4") != std::string::npos ||
        unitName.find("ballistics_type5") != std::string::npos)
        return 1.3f;
    return 0;
}

void CameraFollow::FollowCam(GameObject* tr) {
    // The reset comes before the raise, so the raise is added to the view the reset leaves.
    StopFollowCam();
    if (tr) {
        if (const float raise = RaiseFor(tr->name()); raise != 0) {
            const Vec3 p = transform().position();
            transform().setPosition({p.x, p.y + raise, p.z});
        }
    }
    if (GameManager* gm = GameManager::instance.get()) gm->ShowCam();
    // Set last, so nothing the controller's calls do to the target can undo the choice.
    target = tr;
}

void CameraFollow::StopFollowCam() {
    try {
        if (GameManager* gm = GameManager::instance.get()) {
            gm->CloseCam();
            gm->CameraReset();
        }
    } catch (const std::exception& e) {
        log::warn("camera", "StopFollowCam Patladı {}", e.what());
    }
}

void CameraFollow::CameraResize(float size, float offset) {
    if (GameManager* gm = GameManager::instance.get()) gm->CameraResize(size, offset);
}

TV_REFLECT(CameraFollow) {
    r.field("target", &CameraFollow::target);
    r.field("smoothSpeed", &CameraFollow::smoothSpeed);
    r.field("offset", &CameraFollow::offset);
    r.op("FollowCam", &CameraFollow::FollowCam);
    r.op("StopFollowCam", &CameraFollow::StopFollowCam);
    r.op("ZeroFollowOffset", &CameraFollow::resetOffset);
    r.op("CameraResize", &CameraFollow::CameraResize);
}

}  // namespace tv
