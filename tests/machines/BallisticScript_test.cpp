/*
 * Follows missile launchers from their timetable to the visible rockets and the strikes that come
 * down near the target. The launcher's name picks the rocket, the launch times and the strike
 * times, and its tag picks the side and so the target. Tests place a launcher, advance the clock
 * and compare the logged rocket, strike and wreck events with that timetable. Launches and strikes
 * are separate lists: a type can strike without showing a launch, and death stops only the
 * launches.
 */
#include "machines/BallisticScript.h"

#include "machines/StrikeTestWorld.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"

#include <cmath>

namespace tv::test {
namespace {

class LauncherTest : public StrikeTest {
protected:
    // The barrel is a child named Gun, added before the script so it is in place when the script
    // starts. Its offset of -0.5 is where the rockets are expected to leave.
    BallisticScript& launcher(const std::string& name, const std::string& side, float x) {
        GameObject& l = world->CreateGameObject(name);
        l.setTag(side);
        l.transform().setPosition({x, 0, 0});
        GameObject& gun = world->CreateGameObject("Gun", &l);
        gun.transform().setLocalPosition({-0.5f, 0.6f, 0});
        gun.transform().setLocalEulerAngles({0, 0, 40});
        return l.AddComponent<BallisticScript>();
    }
    // Rounds to tenths of a second, so an event logged a frame late still matches: 5.32 becomes
    // 5.3. An error of 0.05 s or more shows up as another tenth.
    static std::vector<double> times(const std::vector<nlohmann::json>& events) {
        std::vector<double> t;
        for (const auto& e : events) t.push_back(std::round(e["t"].get<double>() * 10) / 10);
        return t;
    }
};

// The tables are static and need no launcher in the world. A type 5 has a strike at 24 s but no
// launch, and a name without a type falls back to Rocket1.
TEST_F(LauncherTest, TimetablesByType) {
    const auto& t3 = BallisticScript::TimetableFor("ballistics_type3(Clone)");
    EXPECT_STREQ(t3.rocket, "Rocket3");
    EXPECT_EQ(t3.launches, (std::vector<float>{5.3f, 7.3f, 9.3f}));
    EXPECT_EQ(t3.strikes, (std::vector<float>{10.6f, 11.6f, 12.6f}));
    EXPECT_TRUE(BallisticScript::TimetableFor("ballistics_type5(Clone)").launches.empty());
    EXPECT_EQ(BallisticScript::TimetableFor("ballistics_type5(Clone)").strikes, std::vector<float>{24});
    EXPECT_STREQ(BallisticScript::TimetableFor("launcher").rocket, "Rocket1");
    EXPECT_FLOAT_EQ(BallisticScript::BurnOffset("ballistics_type4(Clone)").y, 1.8f);
    EXPECT_FLOAT_EQ(BallisticScript::BurnOffset("other").x, -0.6f);
}

// At 8 s the launches at 5.3 and 7.3 s are done and the one at 9.3 s is still due. Running on to
// 13 s passes the last strike at 12.6 s, so both the cancelled launch and the remaining strikes
// are covered.
TEST_F(LauncherTest, KillingATypeThreeAtEightSecondsCancelsItsLastLaunchButNotItsStrikes) {
    aimAt({40, 0});
    BallisticScript& l = launcher("ballistics_type3(Clone)", "left", 0);
    run(8);
    EXPECT_EQ(times(logged("rocket")), (std::vector<double>{5.3, 7.3}));
    l.Die();
    EXPECT_EQ(logged("wreck").size(), 1u);
    run(5);
    EXPECT_EQ(times(logged("rocket")), (std::vector<double>{5.3, 7.3})) << "the launch at 9.3 s is off";
    EXPECT_EQ(times(logged("strike")), (std::vector<double>{10.6, 11.6, 12.6}));
    l.Die();  // a second death changes nothing
    EXPECT_EQ(logged("wreck").size(), 1u);
}

TEST_F(LauncherTest, ATypeTwoFiresThreeRocketsApartAndStrikesThreeTimesFromTwentyUpAndShort) {
    aimAt({40, -2});
    launcher("ballistics_type2(Clone)", "left", 0);
    run(8);
    const auto rockets = logged("rocket");
    const auto strikes = logged("strike");
    ASSERT_EQ(rockets.size(), 3u);
    ASSERT_EQ(strikes.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        // The first rocket leaves at the barrel's x of -0.5 and each later one 0.2 further: -0.5,
        // -0.3, -0.1.
        EXPECT_NEAR(rockets[i]["x"].get<double>(), -0.5 + 0.2 * double(i), 1e-3) << i;
        // Strikes begin 20 above the point, -2 + 20 = 18, and 20 short of it, 40 - 20 = 20. The
        // scatter of up to 3.2 allows x from 16.8 to 23.2.
        EXPECT_NEAR(strikes[i]["y"].get<double>(), 18, 1e-3) << i;
        EXPECT_LE(std::fabs(strikes[i]["x"].get<double>() - 20), 3.2 + 1e-3) << i;
        EXPECT_EQ(strikes[i]["from"], "left");
    }
    EXPECT_EQ(times(strikes), (std::vector<double>{5.6, 6.6, 7.6}));
}

TEST_F(LauncherTest, AHeavyRocketFallsStraightOntoThePointAndTheCameraLooksHeadOn) {
    aimAt({25, -1});
    launcher("ballistics_type4(Clone)", "left", 0);
    // The strike is due at 16 s: nothing is logged at 15.9 s and the rocket exists at 16.1 s.
    run(15.9);
    EXPECT_TRUE(logged("strike").empty());
    EXPECT_TRUE(logged("rocket").empty()) << "heavy launchers fire nothing visible";
    run(0.2);
    GameObject* rocket = world->Find("Rocket4(Clone)");
    ASSERT_NE(rocket, nullptr);
    // Heavy rockets have neither the lead of 20 nor the scatter of the lighter ones, so x must be
    // that of the point itself.
    EXPECT_NEAR(rocket->transform().position().x, 25, 0.01);
    // The rocket's own x axis is its nose, so a y of -1 on that axis means it points straight
    // down.
    EXPECT_NEAR(rocket->transform().right().y, -1, 1e-3) << "pointing straight down";
    EXPECT_EQ(StrikeCamera::record().offsetZeroes, 1);
    EXPECT_EQ(StrikeCamera::record().lastFollowed, "Point");
}

TEST_F(LauncherTest, TheEnemysLauncherStrikesThePlayersFrontOrNothing) {
    launcher("ballistics_type1(Clone)", "right", 60);
    run(2.35);
    // Its visible rocket leaves up and away from the player, towards -x.
    GameObject* up = world->Find("Rocket1(Clone)");
    ASSERT_NE(up, nullptr);
    EXPECT_LT(up->transform().right().x, 0);
    EXPECT_GT(up->transform().right().y, 0);
    // The clock is now at 5 s and this launcher's strike time has passed without a target. The
    // strike is dropped, not postponed: setting a front afterwards yields exactly one strike, the
    // second launcher's.
    run(2.65);
    EXPECT_TRUE(logged("strike").empty()) << "no player front: the strike is skipped";
    GameObject& front = world->CreateGameObject("soldier_type1(Clone)");
    front.transform().setPosition({10, -2, 0});
    gm->LeftTarget = &front;
    launcher("ballistics_type1(Clone)", "right", 60);
    run(5);
    const auto strikes = logged("strike");
    ASSERT_EQ(strikes.size(), 1u);
    // For the right side the lead is mirrored: the strike starts at 10 + 20 = 30, again within
    // 3.2.
    EXPECT_LE(std::fabs(strikes[0]["x"].get<double>() - 30), 3.2 + 1e-3);
    EXPECT_EQ(strikes[0]["from"], "right");
}

TEST_F(LauncherTest, EachBulletThatTouchesItTakesTenOffItsHealth) {
    BallisticScript& l = launcher("ballistics_type1(Clone)", "right", 0);
    GameObject& truck = l.gameObject();
    truck.setLayer(std::string_view("carright"));
    // Without gravity the launcher and the bullets stay where they are placed, so contact depends
    // only on the positions chosen here.
    truck.AddComponent<Rigidbody2D>().setGravityScale(0);
    truck.AddComponent<BoxCollider2D>().setSize({2.5f, 0.9f});
    GameObject* prefab = Assets::LoadPrefab(HealthBarScript::kPrefab);
    ASSERT_NE(prefab, nullptr);
    world->Instantiate(*prefab, &truck);
    // The health bar needs its first frames before its value is read as the full health.
    run(0.05);
    HealthBarScript& health = bar(truck);
    const float full = health.Health;
    ASSERT_GT(full, 0);
    for (int i = 0; i < 2; ++i) {
        GameObject& shot = world->CreateGameObject("bullet_soldier1(Clone)");
        shot.setTag("bullet");
        shot.setLayer(std::string_view("bulletleft"));
        // The bullets appear at x = 0 and 0.2, both at y = 0.2, well inside a box that reaches
        // 1.25 sideways and 0.45 up. Each gets its own short run, so the hits arrive one after the
        // other and add up to 20.
        shot.transform().setPosition({0.2f * float(i), 0.2f, 0});
        shot.AddComponent<Rigidbody2D>().setGravityScale(0);
        auto& box = shot.AddComponent<BoxCollider2D>();
        box.setSize({0.2f, 0.1f});
        box.setIsTrigger(true);
        run(0.05);
    }
    EXPECT_FLOAT_EQ(health.Health, full - 20);
}

}  // namespace
}  // namespace tv::test
