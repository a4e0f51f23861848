#pragma once
// Tells the two sides apart at a glance, for every unit whatever made it: the pictures of
// everything tagged "right" are redrawn with their olive and green paint turned to slate blue
// (olive against slate reads on the blue–yellow axis, which red–green colour blindness keeps),
// and a flag that shows no country ("EmptyFlag") is tinted blue for the player, orange for the
// enemy, so two nameless sides still fly different flags (on the field, in the result panel and
// on the versus banner).
//
// Only the look changes: nothing here draws from the battle's random stream or touches a
// field a unit reads, and without a renderer (headless battles) the pictures are left alone.
#include "platform/core/Component.h"
#include "platform/render/Sprite.h"

#include <cstdint>

namespace tv {

class SpriteRenderer;

class SideColors : public Behaviour {
    TV_COMPONENT(SideColors, Behaviour)

public:
    bool recolorUnits = true;
    bool tintFlags = true;

    void LateUpdate() override;

    // The enemy's version of a picture: greens and olives (hue 55° to 170°) turned to slate blue,
    // everything else (skin, steel, khaki, outlines) kept. Made once per picture.
    static SpriteRef EnemyVersion(const SpriteRef& sprite);
    // One pixel of it (RGBA, 0..255).
    static void recolorPixel(uint8_t* rgba);

    static constexpr Color kLeftFlag{0.45f, 0.68f, 1.0f, 1};
    static constexpr Color kRightFlag{1.0f, 0.58f, 0.26f, 1};

    // True for a picture EnemyVersion made.
    static bool isEnemyVersion(const Sprite* sprite);

private:
    // A pooled copy may change sides, so the player's units get their own pictures back.
    void paintTree(GameObject& unit, bool enemy);
    void tintFlag(GameObject& flag);
};

}  // namespace tv
