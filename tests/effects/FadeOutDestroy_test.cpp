/*
 * Follows a wreck from the moment FadeOutDestroy is added: its sprites keep their colours for a 7
 * s hold, are then scaled down to transparent black over the fade duration, 1 s by default, and
 * the object is removed. The fixture builds the wreck, handOver starts the component and records
 * when that happened, and stepToGameTime moves to a moment counted from there. The hand-over must
 * therefore come before any stepping to a time.
 */
#include "effects/FadeOutDestroy.h"

#include "platform/core/World.h"
#include "platform/render/SpriteRenderer.h"
#include "settings/GameSettings.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

// The channels differ from one another and from the turret's, so mixing up channels or giving one
// sprite the other's starting colour shows in the comparison.
constexpr Color kHull{0.8f, 0.6f, 0.4f, 1};
constexpr Color kTurret{1, 1, 1, 0.5f};

// Alpha is scaled along with the colour channels, as the fade does it: at k = 0.5 the hull becomes
// 0.4, 0.3, 0.2 with alpha 0.5.
Color scaled(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a * k};
}

void expectColor(const Color& actual, const Color& expected, const std::string& where) {
    EXPECT_NEAR(actual.r, expected.r, 2e-3) << where;
    EXPECT_NEAR(actual.g, expected.g, 2e-3) << where;
    EXPECT_NEAR(actual.b, expected.b, 2e-3) << where;
    EXPECT_NEAR(actual.a, expected.a, 2e-3) << where;
}

// A wreck of two sprites, one on a child, handed over to the fade like the battle controller does.
class FadeOutDestroyTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.clock().timeScale = GameSettings::TimeScale;
        wreck = &world.CreateGameObject("tank_type1(Clone)");
        hull = &wreck->AddComponent<SpriteRenderer>();
        hull->color = kHull;
        turret = &world.CreateGameObject("Turret", wreck).AddComponent<SpriteRenderer>();
        turret->color = kTurret;
    }
    // The component records its start time in the first frame, so that frame has to run before
    // fadeStartTime can be read. Taking the hold off again gives the zero point for the times used
    // in the tests.
    FadeOutDestroy& handOver() {
        auto& fade = wreck->AddComponent<FadeOutDestroy>();
        world.step(1.0f / 60);
        handedOver = fade.fadeStartTime - FadeOutDestroy::kHold;
        return fade;
    }
    // Steps only the time still missing, so the times passed in one test must increase.
    void stepToGameTime(double t) { test::stepSeconds(world, t - (world.clock().time - handedOver)); }
    double now() const { return world.clock().time - handedOver; }

    World world;
    GameObject* wreck = nullptr;
    SpriteRenderer* hull = nullptr;
    SpriteRenderer* turret = nullptr;
    double handedOver = 0;
};

TEST_F(FadeOutDestroyTest, WreckTimeline) {
    handOver();
    // Started in the frame it was added (at the frame's fixed-step time, which may lag by a step).
    EXPECT_NEAR(handedOver, world.clock().time, 1.3 / 60 + 1e-5);
    Ref<GameObject> alive = wreck;
    // With the default duration the wreck goes at 7 + 1 = 8 s. The check at 7.97 may land up to
    // 0.022 s late, at about 7.99, which is still before the end; 8.03 is past it.
    struct Case {
        double at;  // seconds of game time after the hand-over
        bool gone;
    };
    // A frame is 1.3 / 60 s of game time: each check lands within a frame after `at`.
    const Case cases[] = {{1, false},    {6.95, false}, {7.25, false}, {7.5, false},
                          {7.75, false}, {7.97, false}, {8.03, true}};
    for (const Case& c : cases) {
        stepToGameTime(c.at);
        // The renderers die with the wreck, so their colours must not be read once it is gone.
        if (c.gone) {
            EXPECT_FALSE(alive) << "gone at " << c.at;
            continue;
        }
        ASSERT_TRUE(alive) << "still there at " << c.at;
        // The colour was set in this frame's update, from the time of this frame.
        const float t = std::clamp(static_cast<float>(now() - FadeOutDestroy::kHold), 0.0f, 1.0f);
        // During the hold the clamp makes t zero, so the full starting colour is expected. At 7.51
        // s, for example, t is 0.51 and the hull's red should be 0.8 × 0.49 = 0.392.
        expectColor(hull->color, scaled(kHull, 1 - t), "hull at " + std::to_string(now()));
        expectColor(turret->color, scaled(kTurret, 1 - t), "turret at " + std::to_string(now()));
    }
}

TEST_F(FadeOutDestroyTest, HalfwayThroughTheFadeIsHalfDarkenedAndHalfTransparent) {
    handOver();
    stepToGameTime(7.5);
    const float t = static_cast<float>(now() - 7);
    // The tolerance covers the one frame, about 0.022 s, by which the step can overshoot 7.5.
    ASSERT_NEAR(t, 0.5f, 0.025f);
    EXPECT_NEAR(hull->color.a, 1 - t, 1e-3);
    EXPECT_NEAR(hull->color.r, 0.8f * (1 - t), 1e-3) << "the colour goes to black with the alpha";
}

TEST_F(FadeOutDestroyTest, LongerFadeAndPausedGameTime) {
    // Done by hand because handOver runs a frame before its caller could change the duration. The
    // end moves to 7 + 3 = 10 s.
    auto& fade = wreck->AddComponent<FadeOutDestroy>();
    fade.fadeDuration = 3;
    world.step(1.0f / 60);
    handedOver = fade.fadeStartTime - FadeOutDestroy::kHold;
    Ref<GameObject> alive = wreck;
    stepToGameTime(8.5);
    expectColor(hull->color, scaled(kHull, 1 - static_cast<float>(now() - 7) / 3), "a third of the way");
    world.clock().timeScale = 0;
    const Color held = hull->color;
    // Counted in frames, since game time does not advance at a time scale of 0.
    test::stepFrames(world, 60 * 20);
    EXPECT_EQ(hull->color, held) << "paused: the fade stands still";
    EXPECT_TRUE(alive);
    world.clock().timeScale = GameSettings::TimeScale;
    stepToGameTime(9.95);
    EXPECT_TRUE(alive);
    stepToGameTime(10.03);
    EXPECT_FALSE(alive);
}

// The sprites are collected once, at the start. Of the four on the wreck, the one on an inactive
// object and the disabled one are passed over.
TEST_F(FadeOutDestroyTest, TakesOnlySpritesShowingWhenItStarts) {
    GameObject& hidden = world.CreateGameObject("Hidden", wreck);
    auto& hiddenSprite = hidden.AddComponent<SpriteRenderer>();
    hidden.SetActive(false);
    auto& switchedOff = world.CreateGameObject("Off", wreck).AddComponent<SpriteRenderer>();
    switchedOff.setEnabled(false);
    auto& fade = handOver();
    EXPECT_EQ(fade.spriteRenderers.size(), 2u);
    ASSERT_EQ(fade.initialColors.size(), 2u);
    // Starting colours are kept by index alongside the renderers, with the wreck's own sprite
    // ahead of its child's.
    EXPECT_EQ(fade.initialColors[0], kHull);
    EXPECT_EQ(fade.initialColors[1], kTurret);

    // A sprite added after the fade started is left as it is.
    auto& late = world.CreateGameObject("Late", wreck).AddComponent<SpriteRenderer>();
    stepToGameTime(7.5);
    EXPECT_EQ(late.color, Color::white());
    EXPECT_EQ(hiddenSprite.color, Color::white());
    EXPECT_EQ(switchedOff.color, Color::white());
    // Shows that the fade was really under way, without which the untouched white sprites would
    // prove nothing.
    EXPECT_LT(hull->color.a, 0.6f);
}

TEST_F(FadeOutDestroyTest, PartThatCameOffTheWreckIsSkipped) {
    handOver();
    // The turret was already collected when the fade started, so the fade now holds a reference to
    // a dead renderer and has to step over it while the hull goes on fading.
    world.Destroy(&turret->gameObject());
    stepToGameTime(7.5);
    EXPECT_LT(hull->color.a, 0.6f);
}

// A second start at 5 s takes the colours afresh and moves the end to 5 + 7 + 1 = 13 s. handedOver
// is not updated, so the times below still count from the first start.
TEST_F(FadeOutDestroyTest, StartDestroyByNameStartsTheHoldAgain) {
    handOver();
    stepToGameTime(5);
    hull->color = kTurret;
    wreck->SendMessage("StartDestroy");
    Ref<GameObject> alive = wreck;
    stepToGameTime(11.95);
    EXPECT_EQ(hull->color, kTurret) << "the colour taken the second time is kept during the hold";
    stepToGameTime(12.97);
    EXPECT_TRUE(alive);
    stepToGameTime(13.03);
    EXPECT_FALSE(alive);
}

// Stands outside the fixture, whose wreck always has sprites. An empty list must not end the
// component early: the object still goes after 7 + 1 = 8 s.
TEST(FadeOutDestroyAlone, WithoutSpritesItStillRemovesTheObject) {
    World world;
    world.clock().timeScale = GameSettings::TimeScale;
    GameObject& go = world.CreateGameObject("soldier_type1(Clone)");
    go.AddComponent<FadeOutDestroy>();
    Ref<GameObject> alive = go;
    test::stepSeconds(world, 8.05);
    EXPECT_FALSE(alive);
}

}  // namespace
}  // namespace tv
