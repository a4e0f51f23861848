/*
 * Points the shared camera follower at the unit of one side nearest to the main camera, then lets
 * go after a second. Both buttons go through glance, which writes the follower's target and offset
 * directly and schedules StopFocus to clear them.
 */
#include "camera/BinocularsScript.h"

#include "camera/CameraFollow.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"

namespace tv {

void BinocularsScript::glance(const char* tag, float offsetX) {
    trgt = tag;
    Camera* cam = Camera::main();
    if (!cam) return;
    const Vec3 from = cam->transform().position();
    GameObject* nearest = nullptr;
    float best = 0;
    for (GameObject* unit : world().FindGameObjectsWithTag(trgt)) {
        const float d = glm::length(unit->transform().position() - from);
        if (!nearest || d < best) {
            nearest = unit;
            best = d;
        }
    }
    target = nearest;
    // With no unit of that tag the follower is left alone and no stop is scheduled.
    if (!nearest) return;
    if (CameraFollow* follow = CameraFollow::instance.get()) {
        // The offset shifts the camera's goal: a left unit at x -10 gives a goal of -5.4.
        follow->offset.x = offsetX;
        follow->target = nearest;
    }
    Invoke("StopFocus", 1);
}

void BinocularsScript::FocusLeft() {
    glance("left", 4.6f);
}

void BinocularsScript::FocusRight() {
    glance("right", -4.6f);
}

void BinocularsScript::StopFocus() {
    if (CameraFollow* follow = CameraFollow::instance.get()) {
        follow->target = nullptr;
        follow->offset.x = 0;
    }
}

TV_REFLECT(BinocularsScript) {
    r.field("trgt", &BinocularsScript::trgt);
    r.field("target", &BinocularsScript::target);
    r.op("FocusLeft", &BinocularsScript::FocusLeft);
    r.op("FocusRight", &BinocularsScript::FocusRight);
    r.op("StopFocus", &BinocularsScript::StopFocus);
}

}  // namespace tv
