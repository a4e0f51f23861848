/*
 * Follows a bombing drone through its whole trip: glide to the target, one bomb, a pause, and the
 * glide home. The start point comes from the factory's first map position and the end point from
 * the strike target. The easing function turns elapsed time times moveSpeed into a share of the
 * way. The tests stop the clock around each change of phase and check the position and the bomb
 * log.
 */
#include "machines/DroneScript.h"

#include "machines/StrikeTestWorld.h"
#include "production/CreateManagerScript.h"

#include <cmath>

namespace tv::test {
namespace {

// The easing reaches 1 at pi, so a moveSpeed of pi makes one glide last exactly one second.
constexpr float kPi = 3.14159265358979f;

class DroneTest : public StrikeTest {
protected:
    void SetUp() override {
        StrikeTest::SetUp();
        factory = &world->CreateGameObject("CreateManager").AddComponent<CreateManagerScript>();
        // Lets the factory's first frame pass before the map positions are written, so its start
        // cannot overwrite them.
        world->step(0.01f);
        factory->firstmappos = {10, -2.6f, 0};
        factory->lastmappos = {70, -2.6f, 0};
    }
    DroneScript& drone(float moveSpeed) {
        GameObject& d = world->CreateGameObject("drone_type1(Clone)");
        d.setTag("left");
        auto& s = d.AddComponent<DroneScript>();
        s.moveSpeed = moveSpeed;
        return s;
    }
    CreateManagerScript* factory = nullptr;
};

TEST_F(DroneTest, EvaluateEasesFromZeroToOne) {
    EXPECT_NEAR(DroneScript::evaluate(0), 0, 1e-6);
    EXPECT_NEAR(DroneScript::evaluate(kPi / 2), 0.5, 1e-6);
    EXPECT_NEAR(DroneScript::evaluate(kPi), 1, 1e-6);
    // An even pace would have covered 0.3 / pi, about 0.095, by then.
    EXPECT_LT(DroneScript::evaluate(0.3f), 0.3f / kPi) << "slow at the start";
}

TEST_F(DroneTest, WithMoveSpeedPiItReachesTheTargetInOneSecondBombsWaitsAndGlidesBack) {
    aimAt({30, -2.6f});
    DroneScript& d = drone(kPi);
    EXPECT_EQ(d.moveSpeed, kPi);
    world->step(0.01f);
    EXPECT_EQ(d.current, (Vec3{0, 2.7f, 0})) << "10 behind the player's base";
    EXPECT_EQ(d.target, (Vec3{30, 1.42f, 0}));
    EXPECT_NEAR(d.transform().position().x, 0, 0.05) << "one step of its glide at most";
    // The clock reads 0.95 s here and 1.05 s after the next run, on either side of the arrival at
    // 1 s.
    run(0.94);
    EXPECT_TRUE(logged("bomb").empty());
    EXPECT_GT(d.transform().position().x, 25);
    run(0.1);
    ASSERT_EQ(logged("bomb").size(), 1u) << "there after one second";
    const auto bomb = logged("bomb")[0];
    EXPECT_NEAR(bomb["x"].get<double>(), 30, 1e-3);
    EXPECT_NEAR(bomb["y"].get<double>(), 1.42 + 0.2, 1e-3);
    EXPECT_TRUE(d.isReturn);
    EXPECT_EQ(StrikeCamera::record().stops, 1);
    // At 1.95 s the one-second pause is nearly over; 0.6 s later the drone is on its way back.
    run(0.9);
    EXPECT_NEAR(d.transform().position().x, 30, 1e-4) << "hovering for a second";
    run(0.6);
    // Back along the same line: the point at its x lies on the segment between the two ends.
    const Vec3 p = d.transform().position();
    EXPECT_LT(p.x, 30);
    EXPECT_GT(p.x, 0);
    // Share of the way home already covered. Halfway, at x = 15, it is 0.5 and the height must be
    // 1.42 + 1.28 * 0.5 = 2.06.
    const float share = (30 - p.x) / 30;
    EXPECT_NEAR(p.y, 1.42f + (2.7f - 1.42f) * share, 1e-3);
    // The clock is at 3.15 s, past the end of the return at about 3 s. The drone is switched off
    // but not destroyed, so its position can still be read.
    run(0.6);
    EXPECT_FALSE(d.gameObject().activeSelf()) << "deactivated at its start";
    EXPECT_NEAR(d.transform().position().x, 0, 1e-3);
    EXPECT_EQ(logged("bomb").size(), 1u);
}

}  // namespace
}  // namespace tv::test
