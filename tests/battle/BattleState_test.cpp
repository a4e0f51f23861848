/*
 * Checks that the free battle queries answer from the GameManager that is live in the world, and
 * give neutral values (false, 0 or null) when there is none.
 */
#include "battle/BattleState.h"

#include "battle/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "settings/Side.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

TEST(BattleState, ReadsTheLiveControllerAndAnswersForNoBattleWithoutOne) {
    World world;
    EXPECT_FALSE(battleOver());
    EXPECT_FALSE(enemyHalted());
    EXPECT_EQ(enemyPower(), 0);
    EXPECT_EQ(frontUnit(Side::Left), nullptr);

    GameObject& controller = world.CreateGameObject("GameManager");
    GameManager& gm = controller.AddComponent<GameManager>();
    GameObject& left = world.CreateGameObject("soldier_type1(Clone)");
    GameObject& right = world.CreateGameObject("tank_type2(Clone)");
    gm.LeftTarget = &left;
    gm.RightTarget = &right;
    gm.rightPower = 60;
    EXPECT_EQ(frontUnit(Side::Left), &left);
    EXPECT_EQ(frontUnit(Side::Right), &right);
    EXPECT_EQ(frontUnit(Side::None), nullptr);
    EXPECT_EQ(enemyPower(), 60);

    // The two flags are set one at a time: a halt alone leaves battleOver() false, while gameOver
    // alone also reads as halted.
    gm.enemyStop = true;
    EXPECT_TRUE(enemyHalted());
    EXPECT_FALSE(battleOver()) << "a held enemy is not the end of the battle";
    gm.enemyStop = false;
    gm.gameOver = true;
    EXPECT_TRUE(battleOver());
    EXPECT_TRUE(enemyHalted());

    // The frame after Destroy lets the removal take effect; the queries must then answer as they
    // did before a controller existed.
    world.Destroy(&controller);
    world.step(1.0f / 60);
    EXPECT_FALSE(battleOver()) << "the controller's scene is gone";
    EXPECT_EQ(frontUnit(Side::Right), nullptr);
}

}  // namespace
}  // namespace tv
