/*
 * Checks the artillery from the choice of shell and the launch speed to the point where the shell
 * lands. The cannon's name picks the shell, the tilt of its Gun child gives the angle, and the
 * distance to the target gives the speed. Left cannons aim at the point set by aimAt, right ones
 * at LeftTarget, which can vanish before the shot. Tests that check speed or landing set gravity
 * themselves, because the speed is computed from it.
 */
#include "machines/CannonScript.h"

#include "machines/StrikeTestWorld.h"
#include "platform/physics/Rigidbody2D.h"

#include <cmath>

namespace tv::test {
namespace {

class CannonTest : public StrikeTest {
protected:
    // A cannon with its barrel at `elevation` degrees, its trunnion at the cannon's own height.
    CannonScript& cannon(const std::string& name, const std::string& side, float x, float elevation) {
        GameObject& c = world->CreateGameObject(name);
        c.setTag(side);
        c.transform().setPosition({x, 0, 0});
        GameObject& gun = world->CreateGameObject("Gun", &c);
        gun.transform().setLocalEulerAngles({0, 0, elevation});
        return c.AddComponent<CannonScript>();
    }
    // Returns null while no such shell exists, which the tests use to show that nothing has been
    // fired yet.
    GameObject* shell(const std::string& name = "bullet_cannon(Clone)") const { return world->Find(name); }
};

TEST_F(CannonTest, LaunchSpeedIsTheRangeFormulas) {
    // The speed is the square root of g * distance / sin(2 * angle). At 45 degrees the sine is 1,
    // giving 9.905; at 15 degrees it is 0.5, giving about 14.01.
    EXPECT_NEAR(CannonScript::LaunchSpeed(9.81f, 10, 45), std::sqrt(98.1f), 1e-4);
    EXPECT_NEAR(CannonScript::LaunchSpeed(9.81f, 10, 15), std::sqrt(98.1f / 0.5f), 1e-3);
    // No range to solve for: a flat barrel or no distance throws nothing rather than NaN.
    EXPECT_EQ(CannonScript::LaunchSpeed(9.81f, 10, 0), 0);
    EXPECT_EQ(CannonScript::LaunchSpeed(9.81f, 0, 45), 0);
}

// A name without a type gives an empty shell name, not a default shell.
TEST_F(CannonTest, ShellByTheFirstTypeInTheName) {
    const std::pair<const char*, const char*> cases[] = {{"cannon_type1(Clone)", "bullet_cannon"},
                                                         {"cannon_type2(Clone)", "bullet_cannon2"},
                                                         {"cannon_type5(Clone)", "bullet_cannon5"},
                                                         {"cannon(Clone)", ""}};
    for (auto [name, shellName] : cases) EXPECT_EQ(CannonScript::ShellFor(name), shellName) << name;
}

// The formula gets the distance divided by 2.2, so 22 counts as 10 and the speed is the square
// root of 9.81 * 10, or 9.905.
TEST_F(CannonTest, ALeftCannonTwentyTwoAwayThrowsAtTheSquareRootOf98Point1At45Degrees) {
    physics->setGravity({0, -9.81f});
    aimAt({22, 0});
    CannonScript& c = cannon("cannon_type1(Clone)", "left", 0, 45);
    run(2.25);
    EXPECT_EQ(shell(), nullptr) << "not before 2.3 s";
    EXPECT_FLOAT_EQ(c.throwangle, 45);
    run(0.1);
    GameObject* s = shell();
    ASSERT_NE(s, nullptr);
    const auto shots = logged("shell");
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_NEAR(shots[0]["speed"].get<double>(), 9.905, 0.001);
    EXPECT_EQ(shots[0]["from"], "left");
    // Thrown up and ahead at the elevation over a level line of sight; the shell points along
    // its flight.
    const Vec2 v = s->GetComponent<Rigidbody2D>()->velocity();
    // The shell has already flown for up to 0.05 s and gravity has begun to bend its path, hence
    // the margin of 3 degrees.
    EXPECT_NEAR(std::atan2(v.y, v.x) * 180 / 3.14159265, 45, 3);
    run(0.1);
    const Vec2 later = s->GetComponent<Rigidbody2D>()->velocity();
    // A moment later the direction has changed, so this fails if the shell is turned only once at
    // launch.
    EXPECT_NEAR(s->transform().eulerAngles().z, std::atan2(later.y, later.x) * 180 / 3.14159265, 1);
    EXPECT_GE(StrikeCamera::record().follows, 2) << "the camera follows the cannon, then its shell";
    EXPECT_EQ(StrikeCamera::record().lastFollowed, "bullet_cannon(Clone)");
}

TEST_F(CannonTest, TheShellComesDownOnTheStrikePoint) {
    // The real shell: its own gravity makes the range formula's distance (a 2.2th of the way)
    // land at the whole way.
    physics->setGravity({0, -9.81f});
    // The two angles add up to 90 degrees and so have the same sin(2 * angle) and launch speed,
    // about 11.9 for a distance of 30. One path is flat and one steep, yet both must land at the
    // same place.
    for (float elevation : {35.0f, 55.0f}) {
        aimAt({30, 0});
        cannon("cannon_type3(Clone)", "left", 0, elevation);
        run(2.35);
        GameObject* s = shell("bullet_cannon3(Clone)");
        ASSERT_NE(s, nullptr) << elevation;
        bool up = false;
        for (int i = 0; i < 3000; ++i) {
            world->step(0.01f);
            const float y = s->transform().position().y;
            // The shell starts near height 0 and would count as landed at once. It must first rise
            // above 0.5 before a height of 0 ends the flight; the loop gives up after 30 s.
            up = up || y > 0.5f;
            if (up && y <= 0) break;
        }
        ASSERT_TRUE(up) << elevation;
        EXPECT_NEAR(s->transform().position().x, 30, 2) << elevation;
        // The next pass looks for a shell of the same name, so this one has to be gone by then.
        world->Destroy(s);
        run(6);
    }
}

TEST_F(CannonTest, ARightCannonWhoseTargetIsGoneFiresNothingAndGoesFiveSecondsLater) {
    GameObject& front = world->CreateGameObject("soldier_type1(Clone)");
    front.transform().setPosition({10, 0, 0});
    gm->LeftTarget = &front;
    CannonScript& c = cannon("cannon_type2(Clone)", "right", 30, 40);
    Ref<GameObject> self = &c.gameObject();
    // The cannon runs briefly while its target exists and loses it well before the shot. The clock
    // then reads 2.5 s at the check for a shell, 7.3 s while the cannon must still exist and 7.6 s
    // when it must be gone.
    run(0.1);
    world->Destroy(&front);
    run(2.4);
    EXPECT_EQ(shell("bullet_cannon2(Clone)"), nullptr);
    run(4.8);
    EXPECT_TRUE(self) << "still there 4.8 s after its launch time";
    run(0.3);
    EXPECT_FALSE(self);
}

TEST_F(CannonTest, ARightCannonAimsAtThePlayersFrontAndThrowsLeft) {
    physics->setGravity({0, -9.81f});
    GameObject& front = world->CreateGameObject("soldier_type1(Clone)");
    front.transform().setPosition({0, 0, 0});
    gm->LeftTarget = &front;
    // The same distance of 22 and the same barrel angle as the left cannon's test, but the throw
    // has to be mirrored: x falls while y still rises.
    cannon("cannon_type1(Clone)", "right", 22, 45);
    run(2.35);
    GameObject* s = shell();
    ASSERT_NE(s, nullptr);
    const Vec2 v = s->GetComponent<Rigidbody2D>()->velocity();
    EXPECT_LT(v.x, 0);
    EXPECT_GT(v.y, 0);
    EXPECT_EQ(StrikeCamera::record().follows, 0) << "the enemy's artillery is not followed";
}

}  // namespace
}  // namespace tv::test
