/*
 * Compares the sprite name of this object's image with the stored "PlayerFlag" once at start and
 * fades the image to 0.4 alpha on a match; without an image or sprite nothing changes.
 */
#include "progression/MissionsCheckFlag.h"

#include "platform/core/GameObject.h"
#include "platform/render/Sprite.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Image.h"

#include <algorithm>

namespace tv {

TV_REFLECT(MissionsCheckFlag) {
    r.op("SetImageTransparency", &MissionsCheckFlag::SetImageTransparency);
}

void MissionsCheckFlag::Start() {
    const Image* img = gameObject().GetComponent<Image>();
    if (img && img->sprite && img->sprite->name == SettingsStore::GetString("PlayerFlag"))
        SetImageTransparency(0.4f);
}

void MissionsCheckFlag::SetImageTransparency(float alpha) {
    if (Image* img = gameObject().GetComponent<Image>()) img->color.a = std::clamp(alpha, 0.0f, 1.0f);
}

}  // namespace tv
