/*
 * Runs the victory bar logic in a small simulated world and checks how the bar, its target and the
 * two enemyStop flags answer as the front unit moves along x. The fixture builds the whole scene
 * first and steps it once, and only then places the front unit by hand. The long test is one
 * continuous story: each stage starts from the fill and flags the stage before it left behind, so
 * its steps can't be reordered.
 */
#include "combat/VictoryBarsScript.h"

#include "battle/GameManager.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

// Sizes 4, 5 and 6 have their own distances; 3, 7 and 0 check that a size outside them falls back
// to 60.
TEST(VictoryBarsScript, TheFullBarDistanceFollowsTheMapSize) {
    const std::pair<int, float> cases[] = {{4, 62}, {5, 73}, {6, 90}, {3, 60}, {7, 60}, {0, 60}};
    for (auto [size, distance] : cases)
        EXPECT_FLOAT_EQ(VictoryBarsScript::FlagDistanceFor(size), distance) << size;
}

class VictoryBarsTest : public ::testing::Test {
protected:
    void SetUp() override {
        gm = &world.CreateGameObject("GameManager").AddComponent<GameManager>();
        world.CreateGameObject("MapManager").setTag("MapManager");
        // The map manager's five pieces, one base each.
        for (int i = 0; i < 5; ++i) world.CreateGameObject("basepref").setTag("basepref");
        front = &world.CreateGameObject("soldier_type1(Clone)");
        GameObject& barObject = world.CreateGameObject("AdvanceBar");
        bar = &barObject.AddComponent<Image>();
        bar->setFillAmount(0);
        bars = &world.CreateGameObject("VictoryBars").AddComponent<VictoryBarsScript>();
        bars->LeftBar = bar;
        world.step(1.0f / 60);
        gm->CancelInvoke();  // the front unit is set by hand here, not searched for
        gm->LeftTarget = front;
    }

    World world;
    GameManager* gm = nullptr;
    GameObject* front = nullptr;
    Image* bar = nullptr;
    VictoryBarsScript* bars = nullptr;
};

TEST_F(VictoryBarsTest, OnAFivePieceMapTheBarFillsAtSeventyThreeAndStopsTheEnemyUntilTheFrontFallsBack) {
    EXPECT_EQ(bars->mapSize, 5);
    EXPECT_FLOAT_EQ(bars->flagMesafe, 73);
    // Half of the 73 distance: 36.5 / 73 = 0.5.
    front->transform().setPosition({36.5f, 0, 0});
    test::stepSeconds(world, 3.1);
    EXPECT_FLOAT_EQ(bars->targetFillAmountLeft, 0.5f);
    // The bar creeps at 0.1 a second of game time.
    EXPECT_NEAR(bar->fillAmount(), 0.01f, 0.01f);
    // Six seconds at 0.1 could add 0.6, so ending at exactly 0.5 shows that the bar stops at its
    // target.
    test::stepSeconds(world, 6);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.5f);
    EXPECT_FALSE(gm->enemyStop);

    // 72.9 / 73 is just under 1, so however long the bar creeps it must not count as full.
    front->transform().setPosition({72.9f, 0, 0});
    test::stepSeconds(world, 8);
    EXPECT_LT(bar->fillAmount(), 1);
    EXPECT_FALSE(gm->enemyStop);
    // 80 / 73 is about 1.1, yet the fill ends at 1.
    front->transform().setPosition({80, 0, 0});
    test::stepSeconds(world, 8);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 1);
    EXPECT_TRUE(gm->enemyStop);
    EXPECT_TRUE(bars->enemyStop);

    front->transform().setPosition({60, 0, 0});
    test::stepSeconds(world, 4);
    EXPECT_LT(bar->fillAmount(), 1);
    EXPECT_FALSE(gm->enemyStop);
    EXPECT_FALSE(bars->enemyStop);

    gm->LeftTarget = nullptr;
    test::stepSeconds(world, 3.1);
    EXPECT_FLOAT_EQ(bars->targetFillAmountLeft, 0);
}

}  // namespace
}  // namespace tv
