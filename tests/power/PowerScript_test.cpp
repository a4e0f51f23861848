/*
 * Checks the power economy of a battle: two pools start at 100, a deployment takes 20 through
 * PowerDown, and ticks give back one at a time. The flag passed to PowerDown picks the pool, true
 * for the player's on the left and false for the enemy's on the right. SetUp wires the bars, texts
 * and indicator and runs the first step; tests then charge the pools and step to chosen game
 * times. Ticks come at 2 s and every 0.45 s after that, and they also set the bar colours, the
 * indicator and the battle controller's copy of the enemy's power.
 */
#include "power/PowerScript.h"

#include "battle/GameManager.h"

#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "settings/GameSettings.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tv {
namespace {

// A tick paints a bar this colour while its pool holds 20 or more, enough for a deployment, and
// kRed below that.
const Color kBlue = GameSettings::GetColor("#4EB5FF");
const Color kRed{1, 0, 0, 1};

// A battle's economy: both bars, both texts and the low-power indicator.
class PowerScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.clock().timeScale = GameSettings::TimeScale;
        barLeft = &world.CreateGameObject("PowerBarLeft").AddComponent<Image>();
        barRight = &world.CreateGameObject("PowerBarRight").AddComponent<Image>();
        textLeft = &world.CreateGameObject("TextValLeft").AddComponent<Text>();
        textRight = &world.CreateGameObject("TextValRight").AddComponent<Text>();
        textLeft->text = textRight->text = "scene";
        indicator = &world.CreateGameObject("DisableImage");
        // Hidden from the start, so a test that finds it active knows a tick has shown it.
        indicator->SetActive(false);
        GameObject& go = world.CreateGameObject("PowerManager");
        power = &go.AddComponent<PowerScript>();
        power->powerBarLeft = barLeft;
        power->powerBarRight = barRight;
        power->textValLeft = textLeft;
        power->textValRight = textRight;
        power->disableImage = indicator;
        // Start runs in this step, so the fields above have to be wired before it.
        world.step(1.0f / 60);  // the battle starts
    }

    // Steps until just before (or just after) the game time `t` counted from the battle's start.
    void stepToGameTime(double t) { test::stepSeconds(world, t - (world.clock().time - started)); }

    World world;
    Image* barLeft = nullptr;
    Image* barRight = nullptr;
    Text* textLeft = nullptr;
    Text* textRight = nullptr;
    GameObject* indicator = nullptr;
    PowerScript* power = nullptr;
    // Matches the single step in SetUp at the game speed of 1.3. stepToGameTime measures from
    // here, so another step in SetUp or a different speed would shift the times the tests ask for.
    double started = 1.3 / 60;  // game time of the first frame, when Start ran
};

TEST_F(PowerScriptTest, FirstEconomyIsTheInstanceAndASecondOneRemovesItself) {
    EXPECT_EQ(PowerScript::instance.get(), power);
    GameObject& second = world.CreateGameObject("PowerManager2");
    second.AddComponent<PowerScript>();
    // One step is enough for the second economy to find the instance taken and for its whole
    // object to be gone, not just the component.
    world.step(1.0f / 60);
    EXPECT_EQ(PowerScript::instance.get(), power);
    EXPECT_EQ(world.Find("PowerManager2"), nullptr);
}

TEST_F(PowerScriptTest, BothPoolsStartFullAndTextsKeepTheSceneTextUntilTheFirstTick) {
    EXPECT_EQ(power->leftCount, 100);
    EXPECT_EQ(power->rightCount, 100);
    EXPECT_FLOAT_EQ(barLeft->fillAmount(), 1);
    // The two waits, 1.9 s and then 0.2 s, sit on either side of the first tick at 2 s.
    test::stepSeconds(world, 1.9);
    EXPECT_EQ(textLeft->text, "scene");
    EXPECT_FALSE(indicator->activeSelf());
    test::stepSeconds(world, 0.2);
    EXPECT_EQ(textLeft->text, "100") << "the first tick writes the texts";
    EXPECT_EQ(textRight->text, "100");
    EXPECT_EQ(power->leftCount, 100) << "a full pool stays at 100";
    EXPECT_EQ(barLeft->color, kBlue);
    EXPECT_EQ(barRight->color, kBlue);
}

TEST_F(PowerScriptTest, FiveDeploymentsFromAFullPoolSucceedAndTheSixthIsRefused) {
    for (int i = 1; i <= 5; ++i) {
        EXPECT_TRUE(power->PowerDown("soldier_type1", true)) << "deployment " << i;
        EXPECT_EQ(power->leftCount, 100 - 20 * i);
    }
    EXPECT_EQ(power->leftCount, 0) << "a deployment with exactly 20 leaves 0";
    EXPECT_EQ(textLeft->text, "0");
    // Remembers the target so that the refused call can be shown to leave it alone, along with the
    // count and the text.
    const float goal = power->targetFillAmountLeft;
    EXPECT_FALSE(power->PowerDown("tank_type3", true));
    EXPECT_EQ(power->leftCount, 0);
    EXPECT_EQ(power->targetFillAmountLeft, goal);
    EXPECT_EQ(textLeft->text, "0");
    EXPECT_EQ(power->rightCount, 100) << "the other side's pool is untouched";
}

TEST_F(PowerScriptTest, RefusedDeploymentChangesNeitherPoolBarNorText) {
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(power->PowerDown("soldier_type1", false));
    // Four charges leave 20 and the tick adds 1. The fifth charge then leaves 1, a pool that is
    // not empty and still cannot pay.
    test::stepSeconds(world, 2.0);  // first tick: the enemy has 21
    ASSERT_EQ(power->rightCount, 21);
    ASSERT_TRUE(power->PowerDown("soldier_type1", false));
    ASSERT_EQ(power->rightCount, 1);
    world.step(1.0f / 60);  // the bar is on its way down
    // Taken while the bar is still moving, so a refused call that restarted or finished the
    // movement would be noticed.
    const float goal = power->targetFillAmountRight;
    const float fill = barRight->fillAmount();
    const std::string text = textRight->text;
    EXPECT_FALSE(power->PowerDown("soldier_type1", false));
    EXPECT_EQ(power->rightCount, 1);
    EXPECT_EQ(power->targetFillAmountRight, goal);
    EXPECT_EQ(barRight->fillAmount(), fill);
    EXPECT_EQ(textRight->text, text);
}

TEST_F(PowerScriptTest, EmptyPoolRefillsOneATickAndPaysAgainAtTheTwentiethTick) {
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(power->PowerDown("soldier_type1", true));
    // Ticks at 2 s, then every 0.45 s of game time: the 20th is at 2 + 19 × 0.45 = 10.55 s.
    // (A frame is 1.3 / 60 s of game time, so every check keeps more than a frame from a tick.)
    stepToGameTime(10.5);
    // By 10.5 s there has been the tick at 2 s and 18 more, as 8.5 / 0.45 is about 18.9. That
    // makes 19, one short of a deployment.
    EXPECT_EQ(power->leftCount, 19);
    EXPECT_FALSE(power->PowerDown("soldier_type1", true));
    const uint64_t framesBefore = world.clock().frameCount;
    stepToGameTime(10.56);
    EXPECT_EQ(power->leftCount, 20);
    EXPECT_TRUE(power->PowerDown("soldier_type1", true));
    // At the game speed of 1.3, 10.55 s of game time is about 8.1 s of real frames.
    EXPECT_NEAR(framesBefore / 60.0, 10.5 / 1.3, 0.05);
}

TEST_F(PowerScriptTest, TickCountFollowsGameTime) {
    struct Case {
        double gameSeconds;
        float expected;  // power after five deployments at the start
    };
    // The times must rise, because the world can only be stepped forward. The second tick falls at
    // 2.45 s, between 2.42 and 2.47; the last entry, 6.06 s, lies just after the tenth at 6.05 s.
    const Case cases[] = {{1.97, 0}, {2.01, 1}, {2.42, 1}, {2.47, 2}, {2 + 0.45 * 9 + 0.01, 10}};
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(power->PowerDown("soldier_type1", true));
    for (const Case& c : cases) {
        stepToGameTime(c.gameSeconds);
        EXPECT_EQ(power->leftCount, c.expected) << "at " << c.gameSeconds << " s of game time";
    }
}

TEST_F(PowerScriptTest, NoRefillWhilePaused) {
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(power->PowerDown("soldier_type1", true));
    world.clock().timeScale = 0;
    // Thirty seconds' worth of frames pass, but at a time scale of 0 the game clock stands still,
    // so neither ticks nor bar movement come due.
    test::stepFrames(world, 60 * 30);
    EXPECT_EQ(power->leftCount, 0);
    // The target is already 0 after five charges, yet the shown fill has not left 1.
    EXPECT_FLOAT_EQ(barLeft->fillAmount(), 1) << "the bar does not move either";
    world.clock().timeScale = GameSettings::TimeScale;
    stepToGameTime(2.01);
    EXPECT_EQ(power->leftCount, 1) << "the first tick is 2 s of game time after the start";
}

TEST_F(PowerScriptTest, RedBarAndIndicatorFollowOneTickAfterTheDeployment) {
    test::stepSeconds(world, 2.0);  // the first tick paints both bars blue
    ASSERT_EQ(barLeft->color, kBlue);
    // The pool is full again after the tick, so five charges empty it. The colour does not follow
    // at once because painting is left to the ticks.
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(power->PowerDown("soldier_type1", true));
    EXPECT_EQ(barLeft->color, kBlue) << "not at the moment of the deployment";
    EXPECT_FALSE(indicator->activeSelf());
    stepToGameTime(2.42);
    EXPECT_EQ(barLeft->color, kBlue);
    stepToGameTime(2.47);
    // The tick at 2.45 s raises the pool to 1, still below 20, so it paints the bar red and shows
    // the indicator.
    EXPECT_EQ(barLeft->color, kRed);
    EXPECT_TRUE(indicator->activeSelf());
    EXPECT_EQ(barRight->color, kBlue);
    // Back to 20 at the 20th tick after the deployment: blue again and the indicator hidden.
    stepToGameTime(2.0 + 0.45 * 20 + 0.01);
    ASSERT_EQ(power->leftCount, 20);
    // Exactly 20 already counts as enough: the tick at 11 s brings the pool there and switches
    // both signs back.
    EXPECT_EQ(barLeft->color, kBlue);
    EXPECT_FALSE(indicator->activeSelf());
}

TEST_F(PowerScriptTest, EnemyBarTurnsRedBelowTwenty) {
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(power->PowerDown("tank_type1", false));
    stepToGameTime(2.01);
    // The first tick has already added 1 to the emptied pool, and 1 is below the limit of 20.
    EXPECT_EQ(power->rightCount, 1);
    EXPECT_EQ(barRight->color, kRed);
    EXPECT_EQ(barLeft->color, kBlue);
    EXPECT_FALSE(indicator->activeSelf()) << "the indicator is the player's";
}

TEST_F(PowerScriptTest, BarMovesTowardsItsGoalAtFillSpeedOfGameTime) {
    ASSERT_TRUE(power->PowerDown("soldier_type1", true));
    EXPECT_FLOAT_EQ(power->targetFillAmountLeft, 0.8f);
    // 0.5 fill units per second of game time: 0.2 takes 0.4 s.
    const double t0 = world.clock().time;
    // About half the way: 0.2 s at 0.5 a second takes the fill from 1 to roughly 0.9.
    test::stepSeconds(world, 0.2);
    EXPECT_NEAR(barLeft->fillAmount(), 1 - 0.5 * (world.clock().time - t0), 1e-4);
    world.clock().timeScale = 0;
    const float held = barLeft->fillAmount();
    test::stepFrames(world, 120);
    EXPECT_EQ(barLeft->fillAmount(), held);
    world.clock().timeScale = GameSettings::TimeScale;
    // Brings the moving time to about 0.45 s, more than the 0.4 s needed. Without a stop at the
    // target the fill would end near 0.775.
    test::stepSeconds(world, 0.25);
    EXPECT_FLOAT_EQ(barLeft->fillAmount(), 0.8f) << "reaches the goal exactly, no overshoot";
    EXPECT_FLOAT_EQ(barRight->fillAmount(), 1);
}

TEST_F(PowerScriptTest, TextsShowWholeNumbers) {
    struct Case {
        float fraction;
        const char* text;
    };
    const Case cases[] = {
        {0.57f, "57"},  {1, "100"}, {0, "0"}, {0.125f, "12"},  // 12.5: a tie goes to the even neighbour
        {0.375f, "38"},                                        // 37.5
        {0.854f, "85"},
    };
    for (const Case& c : cases) {
        // Writes the texts and targets at once, with no tick or frame in between. As a float 0.57
        // is slightly below 0.57, so cutting off the decimals of its exact percentage would give
        // 56; the text is rounded instead.
        power->SetFillAmount(c.fraction, 1 - c.fraction);
        EXPECT_EQ(textLeft->text, c.text) << c.fraction;
        EXPECT_FLOAT_EQ(power->targetFillAmountLeft, c.fraction);
    }
}

TEST_F(PowerScriptTest, PoolOf57Shows57) {
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(power->PowerDown("soldier_type1", true));
    // Three charges leave 40, and the 17th tick, at 2 + 16 × 0.45 = 9.2 s, makes it 57.
    stepToGameTime(2.0 + 0.45 * 16 + 0.01);  // 17 ticks
    ASSERT_EQ(power->leftCount, 57);
    EXPECT_EQ(textLeft->text, "57");
}

TEST_F(PowerScriptTest, NotANumberChangesNothing) {
    power->SetFillAmount(0.4f, 0.6f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // One bad argument drops the whole call: the valid 0.1 next to it is not applied either, so
    // both sides keep the 0.4 and 0.6 set before.
    power->SetFillAmount(nan, 0.1f);
    power->SetFillAmount(0.1f, nan);
    EXPECT_FLOAT_EQ(power->targetFillAmountLeft, 0.4f);
    EXPECT_FLOAT_EQ(power->targetFillAmountRight, 0.6f);
    EXPECT_EQ(textLeft->text, "40");
    EXPECT_EQ(textRight->text, "60");
}

TEST_F(PowerScriptTest, EnemyPowerIsMirroredIntoTheBattleControllerAtEachTick) {
    // The controller's own start-up needs the whole battle scene; only its field is wanted here.
    GameObject& controller = world.CreateGameObject("GameManager");
    // Has to come before the component is added, or the controller could start in the next step.
    controller.SetActive(false);
    auto& gm = controller.AddComponent<GameManager>();
    // Set by hand, since the inactive controller does not run the start-up that would otherwise
    // prepare it.
    GameManager::instance = &gm;
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(power->PowerDown("tank_type1", false));
    EXPECT_EQ(gm.rightPower, 0) << "a charge does not write it";
    stepToGameTime(2.01);
    // Two charges leave 60 and the tick adds 1 before the value is copied, so the controller sees
    // 61 rather than 60.
    EXPECT_EQ(gm.rightPower, 61);
    stepToGameTime(2.47);
    EXPECT_EQ(gm.rightPower, 62);
    // The instance is shared by the whole program, so it is cleared before this test's world and
    // controller go away.
    GameManager::instance = nullptr;
}

TEST(PowerScriptAlone, WorksWithoutBarsTextsOrIndicator) {
    World world;
    world.clock().timeScale = GameSettings::TimeScale;
    // Uses no fixture, since that would wire the bars, texts and indicator; here those fields stay
    // unset while charges and ticks go on working.
    auto& power = world.CreateGameObject("PowerManager").AddComponent<PowerScript>();
    world.step(1.0f / 60);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(power.PowerDown("soldier_type1", true));
    test::stepSeconds(world, 3);
    // The ticks at 2, 2.45 and 2.9 s fall within the time stepped; the next would come at 3.35 s.
    EXPECT_EQ(power.leftCount, 3);
}

}  // namespace
}  // namespace tv
