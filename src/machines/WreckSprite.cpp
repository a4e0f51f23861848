/*
 * Swaps the object's sprite for the burnt one, and keeps the present picture when there is no
 * renderer, no path or no sprite loaded.
 */
#include "machines/WreckSprite.h"

#include "platform/core/GameObject.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

namespace tv {

TV_REFLECT(WreckSprite) {
    r.field("burntSprite", &WreckSprite::burntSprite);
    r.op("ShowWreck", &WreckSprite::ShowWreck);
}

void WreckSprite::ShowWreck() {
    auto* picture = gameObject().GetComponent<SpriteRenderer>();
    if (!picture || burntSprite.empty()) return;
    if (SpriteRef s = Sprites::load(burntSprite)) picture->sprite = s;
}

}  // namespace tv
