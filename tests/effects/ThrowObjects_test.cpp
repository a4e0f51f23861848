/*
 * Checks the component that launches a rock fragment: at its start it gives the body a random
 * upward velocity within a speed range, and it removes the object after a delay. The launch tests
 * run only the pending starts, which leaves the velocity exactly as it was set, while the later
 * ones step the world to see the removal and the flight.
 */
#include "effects/ThrowObjects.h"

#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody2D.h"
#include "settings/GameSettings.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace tv {
namespace {

class ThrowObjectsTest : public ::testing::Test {
protected:
    void SetUp() override { world.clock().timeScale = GameSettings::TimeScale; }
    // The speeds can still be set after the component is added, because the launch waits for its
    // start. Callers must therefore run the starts or step the world before reading the velocity.
    Rigidbody2D& fragment(float minSpeed, float maxSpeed) {
        GameObject& go = world.CreateGameObject("rock_1(Clone)");
        auto& body = go.AddComponent<Rigidbody2D>();
        auto& thrower = go.AddComponent<ThrowObjects>();
        thrower.minSpeed = minSpeed;
        thrower.maxSpeed = maxSpeed;
        return body;
    }
    World world;
};

TEST_F(ThrowObjectsTest, LaunchesUpwardsWithinTheSpeedRange) {
    struct Case {
        float minSpeed, maxSpeed;
    };
    // Equal ends in the last case pin the speed to 2, so only the direction varies.
    const Case cases[] = {{5, 10}, {6, 12}, {2, 2}};
    for (const Case& c : cases) {
        Random::seed(42);
        std::vector<Rigidbody2D*> bodies;
        for (int i = 0; i < 200; ++i) bodies.push_back(&fragment(c.minSpeed, c.maxSpeed));
        world.runStartsNow();
        // Each begins at the opposite extreme, so the first body replaces both.
        float leftmost = 1, rightmost = -1;
        for (Rigidbody2D* b : bodies) {
            const Vec2 v = b->velocity();
            const float speed = glm::length(v);
            EXPECT_GE(speed, c.minSpeed - 1e-4f);
            EXPECT_LE(speed, c.maxSpeed + 1e-4f);
            EXPECT_GE(v.y, -1e-4f) << "never downwards";
            // Dividing by the speed leaves the cosine of the launch angle. A value beyond 0.95
            // either way means within about 18 degrees of the horizontal, so the 200 throws must
            // spread over nearly the whole upper half circle.
            leftmost = std::min(leftmost, v.x / speed);
            rightmost = std::max(rightmost, v.x / speed);
        }
        EXPECT_LT(leftmost, -0.95f) << "some go almost straight left";
        EXPECT_GT(rightmost, 0.95f) << "and some almost straight right";
    }
}

TEST_F(ThrowObjectsTest, SameSeedSameThrow) {
    Random::seed(7);
    Rigidbody2D& a = fragment(5, 10);
    // The first body is started before the seed is set again. Started together, the two would draw
    // successive random values and differ.
    world.runStartsNow();
    Random::seed(7);
    Rigidbody2D& b = fragment(5, 10);
    world.runStartsNow();
    EXPECT_EQ(a.velocity(), b.velocity());
}

TEST_F(ThrowObjectsTest, RemovedAfterFiveSecondsTimesTheTimeScale) {
    Ref<GameObject> withBody = fragment(5, 10).gameObject();
    GameObject& bare = world.CreateGameObject("debris");
    bare.AddComponent<ThrowObjects>();  // no body: nothing to launch, still removed
    Ref<GameObject> withoutBody = bare;
    // The delay is 5 × 1.3 = 6.5 s of game time, checked at about 6.45 s and 6.55 s.
    test::stepSeconds(world, 5 * 1.3 - 0.05);
    EXPECT_TRUE(withBody);
    EXPECT_TRUE(withoutBody);
    test::stepSeconds(world, 0.1);
    EXPECT_FALSE(withBody);
    EXPECT_FALSE(withoutBody);
}

TEST_F(ThrowObjectsTest, SimulatedFragmentFliesUpAndFallsBack) {
    // Without the physics system the body would keep its velocity but never move.
    PhysicsSystem::install(world);
    Random::seed(3);
    Rigidbody2D& body = fragment(8, 8);
    body.gameObject().AddComponent<CircleCollider2D>();
    const float startY = body.gameObject().transform().position().y;
    test::stepSeconds(world, 0.3);
    const float risen = body.gameObject().transform().position().y;
    EXPECT_GT(risen, startY + 0.5f);
    // This brings the total to 3.3 s, well short of the removal at 6.5 s, so the body reference
    // still holds.
    test::stepSeconds(world, 3);
    EXPECT_LT(body.gameObject().transform().position().y, risen) << "gravity brings it down";
}

}  // namespace
}  // namespace tv
