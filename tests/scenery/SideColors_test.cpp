#include "scenery/SideColors.h"

#include "combat/FlagScript.h"
#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/detail/SdlRenderBackend.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace tv {
namespace {

using Px = std::array<uint8_t, 4>;

Px recolored(Px p) {
    SideColors::recolorPixel(p.data());
    return p;
}

// Olive and green paint turn slate blue, as dark as before or a little lighter; skin, khaki,
// steel, black and see-through pixels keep their colour.
TEST(SideColors, GreensAndOlivesTurnSlateAndNothingElseChanges) {
    for (const Px olive : {Px{0x5E, 0x6B, 0x3A, 255}, Px{0x3F, 0x48, 0x27, 255}, Px{0x7C, 0x8B, 0x4C, 255},
                           Px{40, 160, 60, 255}, Px{0x33, 0x3B, 0x27, 200}}) {
        const Px p = recolored(olive);
        EXPECT_GT(p[2], p[0]) << "blue over red";
        EXPECT_GT(p[2], p[1]) << "blue over green";
        EXPECT_GE(std::max({p[0], p[1], p[2]}) + 1, std::max({olive[0], olive[1], olive[2]})) << "no darker";
        EXPECT_EQ(p[3], olive[3]) << "alpha kept";
    }
    for (const Px kept : {Px{0xE0, 0xAC, 0x69, 255} /* skin */, Px{0xA0, 0x8E, 0x5C, 255} /* khaki */,
                          Px{120, 124, 128, 255} /* steel */, Px{0, 0, 0, 255}, Px{40, 160, 60, 0},
                          Px{200, 40, 40, 255}, Px{40, 60, 200, 255}}) {
        EXPECT_EQ(recolored(kept), kept);
    }
}

// A unit tagged "right" is drawn from its enemy picture, of the same world size and pivot; the
// same copy tagged "left" (a pooled copy reused by the player) gets the original back. Without a
// renderer nothing is redrawn.
TEST(SideColors, TheEnemysPicturesAreRedrawnOnlyWhileItIsTheEnemyAndSomethingDraws) {
    std::vector<uint8_t> olive(6 * 4 * 4);
    for (size_t i = 0; i < olive.size(); i += 4) {
        olive[i] = 0x5E, olive[i + 1] = 0x6B, olive[i + 2] = 0x3A, olive[i + 3] = 255;
    }
    const SpriteRef torso = Sprite::fromPixels("torso", PixelView{6, 4, 6 * 4, olive.data()}, 10);
    const_cast<Sprite&>(*torso).pivot = {0.5f, 0};

    for (const bool drawing : {false, true}) {
        World world;
        auto& render = world.addSystem<RenderSystem>();
        if (drawing) render.setBackend(SdlRenderBackend::createSoftware(64, 64));
        world.CreateGameObject("SideColors").AddComponent<SideColors>();
        GameObject& unit = world.CreateGameObject("soldier_type1(Clone)");
        unit.setTag("right");
        GameObject& part = world.CreateGameObject("torso", &unit);
        auto& look = part.AddComponent<SpriteRenderer>();
        look.sprite = torso;
        test::stepFrames(world, 1);
        if (!drawing) {
            EXPECT_EQ(look.sprite, torso) << "headless: left alone";
            continue;
        }
        ASSERT_NE(look.sprite, torso);
        EXPECT_TRUE(SideColors::isEnemyVersion(look.sprite.get()));
        EXPECT_FLOAT_EQ(look.sprite->worldSize().x, torso->worldSize().x);
        EXPECT_FLOAT_EQ(look.sprite->worldSize().y, torso->worldSize().y);
        EXPECT_EQ(look.sprite->pivot, torso->pivot);
        const PixelView px = look.sprite->pixels(1);
        ASSERT_TRUE(px);
        const auto* first = static_cast<const uint8_t*>(px.data);
        EXPECT_GT(first[2], first[1]) << "slate, not olive";
        const SpriteRef enemy = look.sprite;
        test::stepFrames(world, 1);
        EXPECT_EQ(look.sprite, enemy) << "made once, not again every frame";
        EXPECT_EQ(SideColors::EnemyVersion(torso), enemy) << "one enemy picture per picture";

        unit.setTag("left");
        test::stepFrames(world, 1);
        EXPECT_EQ(look.sprite, torso) << "the player's own colours";
    }
}

// A flag showing no country is tinted by its owner: blue for the player, orange for the enemy,
// as drawn before the map sets an owner; a country's flag keeps its own colours.
TEST(SideColors, NamelessFlagsShowTheirOwnersColour) {
    std::vector<uint8_t> grey(4 * 3 * 4, 200);
    const SpriteRef empty = Sprite::fromPixels("EmptyFlag", PixelView{4, 3, 16, grey.data()});
    const SpriteRef country = Sprite::fromPixels("Germany", PixelView{4, 3, 16, grey.data()});
    World world;
    world.CreateGameObject("SideColors").AddComponent<SideColors>();
    GameObject& flag = world.CreateGameObject("flag");
    flag.setTag("flag");
    auto& owner = flag.AddComponent<FlagScript>();
    GameObject& square = world.CreateGameObject("FlagSquare", &flag);
    auto& picture = world.CreateGameObject("Picture", &square).AddComponent<SpriteRenderer>();
    picture.sprite = empty;
    struct Case {
        const char* owner;
        SpriteRef sprite;
        Color expected;
    };
    const Case cases[] = {
        {"null", empty, Color::white()},          {"right", empty, SideColors::kRightFlag},
        {"left", empty, SideColors::kLeftFlag},   {"left", country, Color::white()},
        {"right", empty, SideColors::kRightFlag}, {"null", empty, Color::white()},
    };
    for (const Case& c : cases) {
        owner.owner = c.owner;
        picture.sprite = c.sprite;
        test::stepFrames(world, 1);
        EXPECT_EQ(picture.color, c.expected) << c.owner << " " << c.sprite->name;
    }
}

}  // namespace
}  // namespace tv
