#include "machines/TargetScript.h"

#include "battle/GameManager.h"
#include "camera/ClickDetector.h"
#include "combat/BulletScript.h"
#include "platform/audio/Audio.h"
#include "platform/core/EventLog.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"
#include "production/CreateManagerScript.h"

#include <algorithm>

namespace tv {

TV_REFLECT(TargetScript) {
    r.field("createType", &TargetScript::createType);
    r.field("firePos", &TargetScript::firePos);
    r.op("Fire", &TargetScript::Fire);
    r.op("SetCreateType", &TargetScript::SetCreateType);
}

namespace {

constexpr const char* kRadio = "Sounds/RadioSounds/radiosound3";
// A newly opened marker stands this far ahead of the player's front, where the enemy usually is.
constexpr float kLeadAhead = 8;
// The marker stays this far inside the two home bases.
constexpr float kMapMargin = 2;

bool pointerOverInterface() {
    const EventSystem* events = EventSystem::current();
    return events && events->IsPointerOverGameObject();
}

// The pointer's world x this frame: a press (or touch) that began on the battlefield starts a
// drag, which goes on while it is held.
struct PointerState {
    bool began = false;
    bool held = false;
    Vec2 screen{0, 0};
};

PointerState readPointer() {
    PointerState p;
    if (Input::touchCount() > 0) {
        const Touch t = Input::GetTouch(0);
        p.screen = t.position;
        p.began = t.phase == TouchPhase::Began;
        p.held = t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
        return p;
    }
    const Vec3 m = Input::mousePosition();
    p.screen = {m.x, m.y};
    p.began = Input::GetMouseButtonDown(0);
    p.held = Input::GetMouseButton(0);
    return p;
}

}  // namespace

TargetScript::Call TargetScript::CallFor(int code) {
    if (code >= 1 && code <= 5) return {"CreateCannon", code};
    if (code == 6) return {"CreateDrone", 1};
    if (code >= 7 && code <= 11) return {"CreateAirCraft", code - 6};
    if (code >= 12 && code <= 16) return {"CreateBallistics", code - 11};
    if (code >= 17 && code <= 21) return {"CreateHelicopter", code - 16};
    return {};
}

void TargetScript::Awake() {
    if (instance && instance.get() != this && !instance->gameObject().destroying()) {
        Destroy(gameObject());
        return;
    }
    instance = this;
}

void TargetScript::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

void TargetScript::OnEnable() {
    dragging_ = false;
    const GameManager* gm = GameManager::instance.get();
    float x = transform().position().x;
    if (gm && gm->RightTarget) {
        x = gm->RightTarget->transform().position().x;
    } else if (gm && gm->LeftTarget) {
        x = gm->LeftTarget->transform().position().x + kLeadAhead;
    }
    MoveTo(x);
}

void TargetScript::MoveTo(float x) {
    Vec3 p = transform().position();
    if (const CreateManagerScript* factory = CreateManagerScript::instance.get()) {
        const float lo = factory->firstmappos.x + kMapMargin;
        const float hi = factory->lastmappos.x - kMapMargin;
        if (lo < hi) x = std::clamp(x, lo, hi);
        p.y = factory->firstmappos.y;
    }
    p.x = x;
    transform().setPosition(p);
}

void TargetScript::Update() {
    const PointerState p = readPointer();
    if (p.began) {
        dragging_ = !pointerOverInterface();
        // Aiming is not a tap on a unit: the release must not select one and pull the view away.
        if (dragging_) ClickDetector::ClaimPress(world());
    }
    if (!p.held) dragging_ = false;
    const Camera* cam = Camera::main();
    // Held on the ground and on the map also while it is not dragged: the map may be laid out
    // after the marker first opened.
    MoveTo(dragging_ && cam ? cam->ScreenToWorldPoint({p.screen.x, p.screen.y, 0}).x
                            : transform().position().x);
}

void TargetScript::SetCreateType(int code) {
    createType = code;
}

void TargetScript::Fire() {
    BulletScript::PlayOnSceneAudio(Audio::LoadClip(kRadio), 1);
    const Vec3 p = transform().position();
    firePos = {p.x, p.y};
    if (GameObject* point = world().FindWithTag("Point", true))
        point->transform().setPosition({firePos.x, firePos.y, 0});
    EventLog::write("target", &gameObject(), {{"code", createType}});
    CreateManagerScript* factory = CreateManagerScript::instance.get();
    const Call call = CallFor(createType);
    if (factory && call.op) factory->gameObject().SendMessage(call.op, call.type);
    if (factory) factory->CloseTarget();
}

}  // namespace tv
