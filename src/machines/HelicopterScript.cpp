#include "machines/HelicopterScript.h"

#include "battle/GameManager.h"
#include "combat/BulletScript.h"
#include "machines/GunScript.h"
#include "platform/audio/Audio.h"
#include "platform/core/EventLog.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "production/CreateManagerScript.h"

#include <cmath>

namespace tv {

namespace {
// An enemy attack helicopter flies left; the transport (type 5) keeps its own flight.
[[maybe_unused]] const bool kReversesDrive = [] {
    CreateManagerScript::SetDriveReversal(UnitKind::Helicopter, [](GameObject& unit, int type) {
        if (type == 5) return;
        if (auto* s = unit.GetComponentInChildren<HelicopterScript>()) s->ReverseDrive();
    });
    return true;
}();
}  // namespace

TV_REFLECT(HelicopterScript) {
    r.field("speed", &HelicopterScript::speed);
    r.field("gorusmesafe", &HelicopterScript::gorusmesafe);
    r.op("CheckEnemy", &HelicopterScript::CheckEnemy);
    r.op("ReverseDrive", &HelicopterScript::ReverseDrive);
}

bool HelicopterScript::InWindow(bool left, float x, float enemyX, float range) {
    const bool ahead = left ? x + 0.25f * range < enemyX : enemyX < x - 0.25f * range;
    return ahead && std::fabs(x - enemyX) < range;
}

void HelicopterScript::Start() {
    if (GameObject* root = gameObject().parent()) gameObject().setTag(root->tag());
    gun = gameObject().find("Gun");
    InvokeRepeating("CheckEnemy", kCheckEvery, kCheckEvery);
    if (tag() != "left" && gun) {
        // Turned about the world's vertical axis, so a gun that points down and ahead points down
        // and ahead the other way.
        Transform& t = gun->transform();
        t.setLocalRotation(Transform::quatFromEuler({0, -180, 0}) * t.localRotation());
    }
    BulletScript::PlayOnSceneAudio(Audio::LoadClip("Sounds/AllSounds/sndhelicopter"), 0.36f);
    world().Destroy(&gameObject(), kLifetime * Time::timeScale());
}

void HelicopterScript::ReverseDrive() {
    speed = -speed;
}

void HelicopterScript::FixedUpdate() {
    GameObject* root = gameObject().parent();
    if (!root) return;
    root->transform().Translate(root->transform().right() * (speed * Time::fixedDeltaTime()));
}

void HelicopterScript::CheckEnemy() {
    const GameManager* gm = GameManager::instance.get();
    const bool left = tag() == "left";
    enem = gm ? (left ? gm->RightTarget : gm->LeftTarget) : Ref<GameObject>{};
    if (!enem) return;
    const float x = transform().position().x;
    const float ex = enem->transform().position().x;
    diff = std::fabs(x - ex);
    if (!InWindow(left, x, ex, gorusmesafe) || !gun) return;
    const auto* g = gun->GetComponent<GunScript>();
    if (g && g->count == 0) EventLog::write("fire", &gameObject(), {{"at", enem->name()}});
    gun->SendMessage("Shoot");
}

void HelicopterScript::OnDestroy() {
    // The root is an empty carrier once its body is gone; it goes too rather than stand in the
    // sky for the rest of the battle.
    GameObject* root = gameObject().parent();
    if (root && !root->destroying()) world().Destroy(root);
}

}  // namespace tv
