#include "combat/GrenadeScript.h"

#include "combat/BulletScript.h"
#include "platform/core/GameObject.h"

namespace tv {

TV_REFLECT(GrenadeScript) {
    r.op("Explode", &GrenadeScript::Explode);
}

namespace {
constexpr const char* kEffect = "Prefabs/Explotions/explotion_grenade";
}  // namespace

void GrenadeScript::Start() {
    Invoke("Explode", kFuse);
}

void GrenadeScript::Explode() {
    const Vec3 p = transform().position();
    BulletScript::DamageInRadius({p.x, p.y}, kRadius, kDamage);
    BulletScript::SpawnEffect(kEffect, p);
    // Hidden, not destroyed: whoever threw it may still hold it.
    gameObject().SetActive(false);
}

}  // namespace tv
