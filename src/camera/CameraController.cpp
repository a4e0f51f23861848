/*
 * Pans its object sideways while the primary mouse button is held. Update turns mouse movement
 * into a nearby goal, and SmoothDamp eases towards it, keeping its speed in velocity from one call
 * to the next.
 */
#include "camera/CameraController.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

#include <algorithm>

namespace tv {

Vec3 SmoothDamp(Vec3 current, Vec3 goal, Vec3& velocity, float smoothTime, float deltaTime) {
    // Keeps the division below from dividing by zero.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime;
    const float x = omega * deltaTime;
    // The usual rational approximation of exp(-x), close enough for any frame length.
    const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const Vec3 change = current - goal;
    // This needs the old velocity, so it comes before velocity is overwritten. From rest at 0
    // towards 1, with smoothTime 0.3 and a step of 0.03, x is 0.2, decay about 0.819 and the
    // result about 0.017.
    const Vec3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    return goal + (change + temp) * decay;
}

void CameraController::Update() {
    if (!Input::GetMouseButton(0)) return;
    const float dt = Time::deltaTime();
    const Vec3 at = transform().position();
    const Vec3 goal = at + Vec3{-moveSpeed * Input::GetAxis("Mouse X") * dt, 0, 0};
    transform().setPosition(SmoothDamp(at, goal, velocity, smoothTime, dt));
}

TV_REFLECT(CameraController) {
    r.field("moveSpeed", &CameraController::moveSpeed);
    r.field("smoothTime", &CameraController::smoothTime);
}

}  // namespace tv
