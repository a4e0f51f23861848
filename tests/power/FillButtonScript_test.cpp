#include "power/FillButtonScript.h"

#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "settings/GameSettings.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

const Color kCooling = GameSettings::GetColor("#8C8980");
const Color kReady = GameSettings::GetColor("#C5BDB0");
const Color kSceneIcon{0.2f, 0.4f, 0.6f, 1};
constexpr double kFrame = 1.3 / 60;  // game time of one frame at the game speed

// One slot button: its own image shows the cool-down, the child "ImageSquare" the unit icon.
class FillButtonScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.clock().timeScale = GameSettings::TimeScale;
        slot = &world.CreateGameObject("Slot1");
        image = &slot->AddComponent<Image>();
        button = &slot->AddComponent<Button>();
        fill = &slot->AddComponent<FillButtonScript>();
        icon = &world.CreateGameObject("ImageSquare", slot).AddComponent<Image>();
        icon->color = kSceneIcon;
        button->onClick.AddListener([this] { ++presses; });
        world.step(1.0f / 60);
    }

    World world;
    GameObject* slot = nullptr;
    Image* image = nullptr;
    Button* button = nullptr;
    FillButtonScript* fill = nullptr;
    Image* icon = nullptr;
    int presses = 0;
};

TEST_F(FillButtonScriptTest, StartsEmptyDimmedAndNotInteractable) {
    fill->FillButton(button, 3);
    // The first step runs at once, with the delta of the frame it is called in.
    EXPECT_NEAR(image->fillAmount(), kFrame / 3, 1e-6);
    EXPECT_FALSE(button->interactable());
    EXPECT_EQ(icon->color, kCooling);
    EXPECT_TRUE(fill->coolingDown());
    button->Press();
    EXPECT_EQ(presses, 0) << "a cooling button cannot be pressed";
}

TEST_F(FillButtonScriptTest, FillRisesWithGameTimeAndReleasesTheButtonWhenFull) {
    fill->FillButton(button, 3);
    const double t0 = world.clock().time;
    test::stepSeconds(world, 1.5);
    EXPECT_NEAR(image->fillAmount(), (world.clock().time - t0 + kFrame) / 3, 1e-4);
    EXPECT_FALSE(button->interactable());
    test::stepSeconds(world, 1.4);
    EXPECT_FALSE(button->interactable()) << "not full before 3 s of game time";
    test::stepSeconds(world, 0.15);
    EXPECT_FLOAT_EQ(image->fillAmount(), 1);
    EXPECT_TRUE(button->interactable());
    EXPECT_EQ(icon->color, kReady);
    EXPECT_FALSE(fill->coolingDown());
    button->Press();
    EXPECT_EQ(presses, 1);
}

TEST_F(FillButtonScriptTest, CoolDownTakesLessRealTimeAtGameSpeedAndStandsStillWhilePaused) {
    struct Case {
        float duration;
        int realFramesToReady;  // at 60 frames a second and the game speed of 1.3
    };
    // 3 s of game time is about 2.3 s of real time: ceil(3 / (1.3 / 60)) = 139 frames (the step
    // at the call adds one frame's worth, the frame that sees the full fill adds nothing).
    const Case cases[] = {{3, 139}, {2, 93}, {10, 462}, {7, 324}};
    for (const Case& c : cases) {
        fill->FillButton(button, c.duration);
        int frames = 0;
        while (!button->interactable() && frames < 10000) {
            world.step(1.0f / 60);
            ++frames;
            if (frames == 30) {
                // A pause in the middle of the cool-down holds the fill where it is.
                world.clock().timeScale = 0;
                const float held = image->fillAmount();
                test::stepFrames(world, 600);
                EXPECT_EQ(image->fillAmount(), held) << c.duration;
                EXPECT_FALSE(button->interactable());
                world.clock().timeScale = GameSettings::TimeScale;
            }
        }
        EXPECT_EQ(frames, c.realFramesToReady) << "cool-down of " << c.duration << " s";
    }
}

TEST_F(FillButtonScriptTest, ZeroOrNegativeDurationIsReadyAtOnce) {
    for (float duration : {0.0f, -2.0f}) {
        fill->FillButton(button, duration);
        world.clock().timeScale = 0;  // even paused
        world.step(1.0f / 60);
        EXPECT_TRUE(button->interactable()) << duration;
        EXPECT_FLOAT_EQ(image->fillAmount(), 1);
        EXPECT_EQ(icon->color, kReady);
        world.clock().timeScale = GameSettings::TimeScale;
    }
}

TEST_F(FillButtonScriptTest, SecondCoolDownReplacesTheFirstInsteadOfFillingTwiceAsFast) {
    fill->FillButton(button, 2);
    test::stepSeconds(world, 1);
    fill->FillButton(button, 2);
    const double t0 = world.clock().time;
    test::stepSeconds(world, 1);
    EXPECT_NEAR(image->fillAmount(), (world.clock().time - t0 + kFrame) / 2, 1e-4);
}

TEST_F(FillButtonScriptTest, HiddenSlotBarResumesTheCoolDownWhenShownAgain) {
    fill->FillButton(button, 2);
    test::stepSeconds(world, 1);
    slot->SetActive(false);
    test::stepSeconds(world, 5);
    slot->SetActive(true);
    EXPECT_FALSE(button->interactable());
    test::stepSeconds(world, 1.1);
    EXPECT_TRUE(button->interactable());
    EXPECT_EQ(icon->color, kReady);
}

TEST_F(FillButtonScriptTest, ButtonWhoseImageIsGoneIsReleased) {
    fill->FillButton(button, 3);
    world.Destroy(image);
    test::stepFrames(world, 2);
    EXPECT_TRUE(button->interactable());
}

TEST_F(FillButtonScriptTest, ButtonWithoutIconStillCoolsDown) {
    world.Destroy(&icon->gameObject());
    world.step(1.0f / 60);
    fill->FillButton(button, 1);
    EXPECT_FALSE(button->interactable());
    test::stepSeconds(world, 1.05);
    EXPECT_TRUE(button->interactable());
}

}  // namespace
}  // namespace tv
