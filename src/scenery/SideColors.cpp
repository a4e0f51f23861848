#include "scenery/SideColors.h"

#include "battle/GameManager.h"
#include "combat/FlagScript.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace tv {

TV_REFLECT(SideColors) {
    r.field("recolorUnits", &SideColors::recolorUnits);
    r.field("tintFlags", &SideColors::tintFlags);
}

namespace {

// Enemy pictures by original, and originals by enemy picture. Pictures are few (one per part of
// each unit type) and live as long as the sprite cache, so they are kept for the run.
struct Versions {
    std::unordered_map<const Sprite*, SpriteRef> enemy;
    std::unordered_map<const Sprite*, SpriteRef> original;
};

Versions& versions() {
    static Versions v;
    return v;
}

// The rasterising scale of an enemy picture: sharp up to about twice the nominal size.
constexpr float kRasterScale = 2;
constexpr float kSlateHue = 215;

bool drawing(const World& world) {
    const auto* render = world.getSystem<RenderSystem>();
    return render && render->backend();
}

}  // namespace

void SideColors::recolorPixel(uint8_t* p) {
    const float r = p[0] / 255.0f, g = p[1] / 255.0f, b = p[2] / 255.0f;
    const float mx = std::max({r, g, b}), mn = std::min({r, g, b});
    const float d = mx - mn;
    if (p[3] == 0 || mx <= 0 || d / mx < 0.12f) return;  // transparent, black or grey
    float h = 0;
    if (mx == r) {
        h = 60 * std::fmod((g - b) / d + 6, 6.0f);
    } else if (mx == g) {
        h = 60 * ((b - r) / d + 2);
    } else {
        h = 60 * ((r - g) / d + 4);
    }
    if (h < 55 || h > 170) return;
    const float s = std::min(0.6f, d / mx * 0.85f), v = std::min(1.0f, mx * 1.08f);
    // Back from hue, saturation and value.
    const float c = v * s, hp = kSlateHue / 60, x = c * (1 - std::abs(std::fmod(hp, 2.0f) - 1)), m = v - c;
    float rr = 0, gg = 0, bb = 0;
    if (hp < 1) {
        rr = c, gg = x;
    } else if (hp < 2) {
        rr = x, gg = c;
    } else if (hp < 3) {
        gg = c, bb = x;
    } else if (hp < 4) {
        gg = x, bb = c;
    } else if (hp < 5) {
        rr = x, bb = c;
    } else {
        rr = c, bb = x;
    }
    p[0] = uint8_t(std::lround((rr + m) * 255));
    p[1] = uint8_t(std::lround((gg + m) * 255));
    p[2] = uint8_t(std::lround((bb + m) * 255));
}

bool SideColors::isEnemyVersion(const Sprite* sprite) {
    return sprite && versions().original.count(sprite) != 0;
}

SpriteRef SideColors::EnemyVersion(const SpriteRef& sprite) {
    if (!sprite) return sprite;
    Versions& v = versions();
    if (v.original.count(sprite.get())) return sprite;
    if (auto it = v.enemy.find(sprite.get()); it != v.enemy.end()) return it->second;
    const float scale = sprite->isVector() ? kRasterScale : 1.0f;
    const PixelView px = sprite->pixels(scale);
    SpriteRef made;
    if (px) {
        std::vector<uint8_t> copy(size_t(px.width) * size_t(px.height) * 4);
        for (int y = 0; y < px.height; ++y) {
            const auto* row = static_cast<const uint8_t*>(px.data) + ptrdiff_t(y) * px.pitch;
            std::copy(row, row + size_t(px.width) * 4, copy.begin() + ptrdiff_t(y) * px.width * 4);
        }
        for (size_t i = 0; i < copy.size(); i += 4) recolorPixel(&copy[i]);
        const PixelView view{px.width, px.height, px.width * 4, copy.data()};
        // The raster's own pixels per unit, so the picture keeps its world size.
        const float ppu = sprite->pixelsPerUnit * float(px.width) / std::max(1.0f, sprite->size.x);
        if (SpriteRef fresh = Sprite::fromPixels(sprite->name, view, ppu)) {
            auto* s = const_cast<Sprite*>(fresh.get());
            s->resourcePath = sprite->resourcePath;
            s->pivot = sprite->pivot;
            s->border = sprite->border * (float(px.width) / std::max(1.0f, sprite->size.x));
            made = fresh;
        }
    }
    // A picture that cannot be read stays as it is, and is not tried again.
    if (!made) made = sprite;
    v.enemy[sprite.get()] = made;
    if (made != sprite) v.original[made.get()] = sprite;
    return made;
}

void SideColors::paintTree(GameObject& unit, bool enemy) {
    for (SpriteRenderer* look : unit.GetComponentsInChildren<SpriteRenderer>(true)) {
        if (!look->sprite) continue;
        if (enemy) {
            if (!isEnemyVersion(look->sprite.get())) look->sprite = EnemyVersion(look->sprite);
        } else if (isEnemyVersion(look->sprite.get())) {
            look->sprite = versions().original[look->sprite.get()];
        }
    }
}

void SideColors::tintFlag(GameObject& flag) {
    GameObject* square = flag.find("FlagSquare");
    auto* picture = square ? square->GetComponentInChildren<SpriteRenderer>(true) : nullptr;
    if (!picture) return;
    const auto* fs = flag.GetComponent<FlagScript>();
    const bool nameless = picture->sprite && picture->sprite->name == "EmptyFlag";
    const bool mine = picture->color == kLeftFlag || picture->color == kRightFlag;
    if (nameless && fs && fs->owner == "left") {
        picture->color = kLeftFlag;
    } else if (nameless && fs && fs->owner == "right") {
        picture->color = kRightFlag;
    } else if (mine) {
        picture->color = Color::white();  // a country's flag, or no owner yet: as drawn
    }
}

// The flag pictures of the interface (the result panel, the versus banner) the same way: the
// left one is the player's, the right one the enemy's.
static void tintFlagImage(GameObject* holder, const char* path, Color side) {
    GameObject* go = holder && holder->activeInHierarchy() ? holder->find(path) : nullptr;
    auto* img = go ? go->GetComponent<Image>() : nullptr;
    if (!img) return;
    const bool nameless = img->sprite && img->sprite->name == "EmptyFlag";
    if (nameless) {
        img->color = side;
    } else if (img->color == SideColors::kLeftFlag || img->color == SideColors::kRightFlag) {
        img->color = Color::white();
    }
}

void SideColors::LateUpdate() {
    if (tintFlags) {
        for (GameObject* flag : world().FindGameObjectsWithTag("flag")) tintFlag(*flag);
        if (GameManager* gm = GameManager::instance.get()) {
            tintFlagImage(gm->panelGameOver.get(), "TextGroups/ImgCountryLeft", kLeftFlag);
            tintFlagImage(gm->panelGameOver.get(), "TextGroups/ImgCountryRight", kRightFlag);
            tintFlagImage(gm->VSObject.get(), "ImageFlagLeft", kLeftFlag);
            tintFlagImage(gm->VSObject.get(), "ImageFlagRight", kRightFlag);
        }
    }
    if (!recolorUnits || !drawing(world())) return;
    for (GameObject* unit : world().FindGameObjectsWithTag("right")) paintTree(*unit, true);
    if (versions().original.empty()) return;
    for (GameObject* unit : world().FindGameObjectsWithTag("left")) paintTree(*unit, false);
}

}  // namespace tv
