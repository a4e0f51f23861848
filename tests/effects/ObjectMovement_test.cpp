/*
 * Moves a cart along x in fixed steps: while moving, it advances by its current speed and the
 * speed drops by 0.1 per step until it reaches zero. Positions are checked after exact numbers of
 * fixed steps, not after seconds, so the sums can be worked out by hand.
 */
#include "effects/ObjectMovement.h"

#include "platform/core/World.h"
#include "settings/GameSettings.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

class ObjectMovementTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.clock().timeScale = GameSettings::TimeScale;
        GameObject& go = world.CreateGameObject("Cart");
        go.transform().setPosition({1, 2, 3});
        mover = &go.AddComponent<ObjectMovement>();
    }
    // Runs exactly `steps` fixed steps of 0.02 s of game time, in frames short enough that no
    // frame runs two.
    void fixedSteps(int steps) {
        const double target = world.clock().fixedTime + steps * 0.02;
        while (world.clock().fixedTime < target - 1e-6) world.step(1.0f / 600);
    }
    Vec3 position() const { return mover->gameObject().transform().position(); }

    World world;
    ObjectMovement* mover = nullptr;
};

TEST_F(ObjectMovementTest, StillUntilMoved) {
    fixedSteps(50);
    EXPECT_EQ(position(), Vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(mover->moveSpeed, 2);
}

TEST_F(ObjectMovementTest, SlidesAlongXWithDecayingSpeedThenStops) {
    mover->Move();
    struct Case {
        int steps;  // fixed steps since Move
        float x;    // 1 + 0.02 × (2 + 1.9 + … ) over those steps
        float speed;
    };
    // The position moves before the speed drops: the first step adds 0.02 × 2 = 0.04, the second
    // 0.02 × 1.9 = 0.038. Over 20 steps the speeds add up to 21, which gives 0.42, and nothing
    // changes after that.
    const Case cases[] = {
        {1, 1.04f, 1.9f}, {2, 1.078f, 1.8f}, {10, 1.31f, 1.0f}, {20, 1.42f, 0}, {40, 1.42f, 0}};
    int done = 0;
    for (const Case& c : cases) {
        fixedSteps(c.steps - done);
        done = c.steps;
        EXPECT_NEAR(position().x, c.x, 1e-4) << c.steps << " steps";
        EXPECT_NEAR(mover->moveSpeed, c.speed, 1e-4) << c.steps << " steps";
        EXPECT_FLOAT_EQ(position().y, 2);
        EXPECT_FLOAT_EQ(position().z, 3);
    }
    mover->Stop();
    mover->Move();
    fixedSteps(10);
    EXPECT_NEAR(position().x, 1.42f, 1e-4) << "Move does not restore the speed";
}

TEST_F(ObjectMovementTest, StopHoldsAndPauseRunsNoSteps) {
    mover->gameObject().SendMessage("Move");
    fixedSteps(5);
    mover->gameObject().SendMessage("Stop");
    const Vec3 held = position();
    fixedSteps(5);
    EXPECT_EQ(position(), held);
    EXPECT_FALSE(mover->isMoving);
    mover->Move();
    // The cart is moving again here, so only the stopped clock can hold it in place.
    world.clock().timeScale = 0;
    test::stepFrames(world, 100);
    EXPECT_EQ(position(), held);
}

}  // namespace
}  // namespace tv
