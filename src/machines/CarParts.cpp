/*
 * Helpers that work on a car handed in by the caller: they set its wheel joints, start and stop
 * its dust, attach effects, log shots and turn it into a wreck. Parts are looked up on the car at
 * each call, so nothing has to be prepared first. A missing asset or dust child makes the call do
 * nothing.
 */
#include "machines/CarParts.h"

#include "machines/WreckSprite.h"
#include "platform/assets/Assets.h"
#include "platform/core/EventLog.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/WheelJoint2D.h"
#include "platform/render/ParticleSystem.h"

#include <nlohmann/json.hpp>

namespace tv {

void CarParts::SetMotors(GameObject& car, float speed, bool descendants) {
    auto set = [speed](WheelJoint2D* joint) {
        // The motor is a local copy, so the changed speed takes effect only once it is handed
        // back; the other motor settings are kept.
        JointMotor2D motor = joint->motor();
        motor.motorSpeed = speed;
        joint->setMotor(motor);
    };
    if (descendants) {
        for (WheelJoint2D* joint : car.GetComponentsInChildren<WheelJoint2D>(true)) set(joint);
    } else {
        for (WheelJoint2D* joint : car.GetComponents<WheelJoint2D>()) set(joint);
    }
}

void CarParts::MirrorAnchors(GameObject& car) {
    for (WheelJoint2D* joint : car.GetComponents<WheelJoint2D>()) {
        Vec2 a = joint->anchor();
        Vec2 c = joint->connectedAnchor();
        // Both ends of the joint flip together, so the wheel stays matched to its mount; calling
        // this twice restores the first layout.
        joint->setAnchor({-a.x, a.y});
        joint->setConnectedAnchor({-c.x, c.y});
    }
}

void CarParts::AddDust(GameObject& car) {
    // Keeps repeated calls from stacking dust on the same car.
    if (car.find(kDustName)) return;
    GameObject* asset = Assets::LoadPrefab(kDust);
    if (!asset) return;
    Instantiate(*asset, car.transform().position(), Quat{1, 0, 0, 0}, &car);
}

void CarParts::RemoveDust(GameObject& car) {
    GameObject* dust = car.find(kDustName);
    if (!dust) return;
    // The dust object stays on the car; only its particle systems are stopped.
    for (ParticleSystem* ps : dust->GetComponentsInChildren<ParticleSystem>(true)) ps->Stop();
}

GameObject* CarParts::AttachEffect(GameObject& car, const char* path, Vec3 at, float scale) {
    GameObject* asset = Assets::LoadPrefab(path);
    if (!asset) return nullptr;
    GameObject& effect = Instantiate(*asset, at, Quat{1, 0, 0, 0}, &car);
    effect.transform().setLocalScale({scale, scale, scale});
    return &effect;
}

void CarParts::LogShot(std::string_view event, const GameObject& shooter, const std::string& weapon,
                       Vec3 from) {
    // Checked first so that the fields are not built for each shot while the log is off.
    if (!EventLog::enabled()) return;
    EventLog::write(event, &shooter, {{"weapon", weapon}, {"fromX", from.x}, {"fromY", from.y}});
}

void CarParts::ShowWreck(GameObject& car) {
    for (WreckSprite* part : car.GetComponentsInChildren<WreckSprite>(true)) part->ShowWreck();
    EventLog::write("wreck", &car);
}

}  // namespace tv
