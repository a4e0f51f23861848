#include "battle/BattleUi.h"
#include "battle/CameraRig.h"
#include "battle/GameManager.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/store/SettingsStore.h"

#include <algorithm>
#include <exception>

namespace tv {

using namespace battle;

namespace {

Ref<Component> liveRig;

bool cameraOff() {
    return SettingsStore::GetInt("CameraOff") == 1;
}

}  // namespace

CameraRig* CameraRig::live() {
    return dynamic_cast<CameraRig*>(liveRig.get());
}

void CameraRig::setLive(Component* rig) {
    liveRig = rig;
}

void GameManager::ShowCam() {
    if (!cameraOff()) setShown(CloseCamButton, true);
}

void GameManager::CloseCam() {
    if (cameraOff()) return;
    try {
        if (CameraRig* rig = CameraRig::live()) rig->clearTarget();
        setShown(CloseCamButton, false);
        CameraReset();
    } catch (const std::exception& e) {
        log::warn("camera", "CloseCam Patladı {}", e.what());
    }
}

void GameManager::CameraReset() {
    if (cameraOff()) return;
    try {
        Camera* cam = Camera::main();
        if (!cam) return;
        // A reset while a zoom-out runs is dropped: the camera stays at the zoom-out size.
        if (cam->orthographicSize != camerasize && !isCaroutineRunning)
            StartCoroutine(ZoomCamera(cam->orthographicSize, camerasize, 1, 100));
        if (CameraRig* rig = CameraRig::live()) rig->resetOffset();
        // The camera keeps its depth: at the sprites' own depth it would see nothing in front of it.
        Transform& t = cam->transform();
        const Vec3 p = t.position();
        t.setPosition({p.x, kCameraHeight, p.z});
    } catch (const std::exception& e) {
        log::warn("camera", "Camera resette patladı: {}", e.what());
    }
}

void GameManager::CameraResize(float size, float offset) {
    if (cameraOff()) return;
    if (CameraRig* rig = CameraRig::live()) rig->setOffsetX(offset);
    Camera* cam = Camera::main();
    if (cam && !isCaroutineRunning) StartCoroutine(ZoomCamera(cam->orthographicSize, size, 1, 100));
}

// Steps fall due on game time, `time` / `steps` apart; a frame longer than a step applies the
// latest one that is due, so the zoom ends after `time` seconds at any frame rate.
Task GameManager::ZoomCamera(float from, float to, float time, float steps) {
    isCaroutineRunning = true;
    const float step = steps > 0 ? 1 / steps : 2.0f;
    const float pause = steps > 0 && time > 0 ? time / steps : 0;
    const float start = Time::time();
    float t = 0;
    int done = 0;
    while (true) {
        if (Camera* cam = Camera::main())
            cam->orthographicSize = from + std::clamp(t, 0.0f, 1.0f) * (to - from);
        t += step;
        ++done;
        if (!(t <= 1)) break;
        co_await WaitSeconds(start + float(done) * pause - Time::time());
        while (pause > 0 && t + step <= 1 && Time::time() >= start + float(done + 1) * pause) {
            t += step;
            ++done;
        }
    }
    isCaroutineRunning = false;
}

void GameManager::FollowCam(GameObject* tr) {
    if (CameraRig* rig = CameraRig::live()) rig->FollowCam(tr);
}

void GameManager::SetStandardCameraSize(float size) {
    camerasize = size;
}

}  // namespace tv
