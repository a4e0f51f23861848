/*
 * Picks a flag and a depth from the parent's side, once at start. An object without a parent
 * counts as the enemy's. If there is no game manager or the flag fails to load, the picture stays
 * as it was but the depth is still set.
 */
#include "machines/ArmaScript.h"

#include "battle/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "settings/Side.h"

namespace tv {

TV_REFLECT(ArmaScript) {}

void ArmaScript::Start() {
    const GameObject* parent = gameObject().parent();
    const bool left = parent && sideOf(*parent) == Side::Left;
    const GameManager* gm = GameManager::instance.get();
    if (gm) {
        if (auto* picture = gameObject().GetComponentInChildren<SpriteRenderer>(true)) {
            if (SpriteRef s = Sprites::load(kFlagFolder + (left ? gm->LeftFlag : gm->RightFlag)))
                picture->sprite = s;
        }
    }
    Vec3 p = transform().localPosition();
    p.z = left ? -0.2f : 0.2f;
    transform().setLocalPosition(p);
}

}  // namespace tv
