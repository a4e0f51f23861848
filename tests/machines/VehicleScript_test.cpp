/*
 * Follows a transport vehicle from its drive to the front, through the halt and the timed
 * unloading of soldiers, to its turn and removal, and covers its destruction, emblem and damage.
 * The stages are chained by timers: the check repeats each second until an enemy is closer than
 * 20, the series starts a second later, and the turn follows it. The tests therefore add up these
 * delays and read the event log or the wheel motors in between. Orders are tested against this
 * schedule, since they change the drive but not the timers.
 */
#include "machines/VehicleScript.h"

#include "machines/MachineTestWorld.h"
#include "platform/core/Time.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace tv::test {
namespace {

using VehicleTest = MachineTest;

// The component is dereferenced unchecked, so the object must be a living vehicle.
VehicleScript& script(GameObject& v) {
    return *v.GetComponent<VehicleScript>();
}

TEST_F(VehicleTest, AnEnemyExactlyAtSightRangeDoesNotStopTheVehicleAndJustInsideDoes) {
    GameObject& v = machine("vehicle_type1", true, {0, 0});
    // The test tells 20 from 19.99, so the vehicle may not roll although its motors run.
    pin(v);
    GameObject& enemy = front(Side::Right, {20, 0});
    frames(1);
    const float drive = -script(v).motorSpeed;
    ASSERT_LT(drive, 0);
    EXPECT_TRUE(allMotorsAt(v, drive));
    EXPECT_TRUE(dustEmitting(v));

    seconds(1.05);  // the first check, at 20 exactly
    EXPECT_FLOAT_EQ(script(v).diff, 20);
    EXPECT_TRUE(allMotorsAt(v, drive)) << "20 is not closer than 20";
    EXPECT_FALSE(script(v).IsInvoking("DropSoldier"));

    enemy.transform().setPosition({19.99f, 0, 0});
    seconds(1);
    EXPECT_TRUE(allMotorsAt(v, 0));
    EXPECT_FALSE(dustEmitting(v));
    EXPECT_TRUE(script(v).IsInvoking("DropSoldier"));
    EXPECT_FALSE(script(v).IsInvoking("CheckEnemy")) << "the check ends once an enemy is found";
}

TEST_F(VehicleTest, NoFrontUnitKeepsCheckingAndTheVehicleGoesAfterSixtySeconds) {
    GameObject& v = machine("vehicle_type2", true, {0, 0});
    // The handle turns false once the vehicle is destroyed. The plain reference v must not be used
    // after that.
    const Ref<GameObject> handle = &v;
    seconds(5);
    EXPECT_TRUE(script(v).IsInvoking("CheckEnemy"));
    // 5 + 54.8 is 59.8 seconds, just before the removal, and the next 0.4 brings it to 60.2, just
    // after.
    seconds(54.8);
    EXPECT_TRUE(handle);
    seconds(0.4);
    EXPECT_FALSE(handle) << "removed 60 seconds after it came";
}

// Which soldier types land, where and when: the series of each type, for either side.
TEST_F(VehicleTest, EachTypeUnloadsItsSeriesAheadOfItselfForBothSides) {
    struct Case {
        int type;
        std::vector<int> soldiers;
        float offset;
    };
    const Case cases[] = {{1, {2, 2}, -0.5f},
                          {2, {2, 2, 2}, -0.5f},
                          {3, {2, 2, 3, 4}, -0.7f},
                          {4, {2, 3, 4, 4, 5}, -0.8f},
                          {5, {2, 3, 4, 4, 5, 6}, -0.9f}};
    for (const Case& c : cases) {
        const VehicleScript::DropSeries s = VehicleScript::SeriesFor(c.type);
        // The series has a separate count, so only its first count entries are compared.
        EXPECT_EQ(std::vector<int>(s.types.begin(), s.types.begin() + s.count), c.soldiers) << c.type;
        EXPECT_FLOAT_EQ(s.offset, c.offset) << c.type;
    }
    EXPECT_EQ(VehicleScript::SeriesFor(0).count, 0);
    EXPECT_EQ(VehicleScript::TypeInName("vehicle_type4(Clone)"), 4);
    EXPECT_EQ(VehicleScript::TypeInName("car"), 0);

    // An enemy type 3: mirrored, its drive reversed by the factory, unloading at its x - 0.7.
    factory->CreateEnemyVehicle(3);
    GameObject* v = world->FindWithTag("right");
    ASSERT_NE(v, nullptr);
    pin(*v);
    EXPECT_LT(v->transform().localScale().x, 0);
    const float prefabSpeed = Assets::LoadPrefab("Prefabs/Supports/Vehicles/vehicle_type3")
                                  ->GetComponent<VehicleScript>()
                                  ->motorSpeed;
    EXPECT_FLOAT_EQ(script(*v).motorSpeed, -prefabSpeed);
    // The unit stands 10 to the left, the way an enemy vehicle drives, well inside the sight of
    // 20.
    front(Side::Left, {v->transform().position().x - 10, 0});
    frames(1);
    EXPECT_TRUE(allMotorsAt(*v, prefabSpeed)) << "the wheels turn the other way round";
    const float x = v->transform().position().x;
    // The sum is the first check at about 1 second, one more second until the first squad, three
    // gaps between four squads, and a little slack.
    seconds(1.05 + 1 + 3 * VehicleScript::kUnloadGap + 0.1);
    const auto unloads = events("unload");
    ASSERT_EQ(unloads.size(), 4u);
    std::vector<float> squadXs;  // where the squads landed (they walk on at once)
    for (const auto& e : events("spawn")) {
        // The log holds spawns of other kinds too, so side and name pick out the squads.
        if (e["side"] == "right" && e["name"].get<std::string>().starts_with("soldier_type"))
            squadXs.push_back(e["x"].get<float>());
    }
    ASSERT_EQ(squadXs.size(), 4u);
    for (float sx : squadXs) EXPECT_NEAR(sx, x - 0.7f, 1e-3);
}

TEST_F(VehicleTest, DestroyedHalfwayThroughItsSeriesTheWreckStillUnloadsAndNeverTurns) {
    GameObject& v = machine("vehicle_type5", true, {0, 0});
    front(Side::Right, {10, 0});
    frames(1);
    seconds(1.05 + 1);  // found at the first check; the series starts a second later
    ASSERT_EQ(events("unload").size(), 1u);
    // The first squad landed at about 2 seconds. By now two more have followed, which leaves three
    // of the six for the wreck.
    seconds(1.5);
    const size_t before = events("unload").size();
    EXPECT_EQ(before, 3u);
    bar(v).Damage(100000);
    EXPECT_EQ(events("wreck").size(), 1u);
    EXPECT_EQ(v.tag(), "Untagged");
    EXPECT_EQ(v.layerName(), "ragdoll");
    EXPECT_NE(v.find("VehicleBurnEffect(Clone)"), nullptr);
    EXPECT_NE(v.find("CarImpact(Clone)"), nullptr);
    EXPECT_FLOAT_EQ(script(v).motorSpeed, 0);
    seconds(3);
    const auto unloads = events("unload");
    ASSERT_EQ(unloads.size(), 6u) << "the series goes on while the wreck fades";
    std::vector<int> types;
    // The whole order is compared, so a series that began again or skipped a squad after the wreck
    // would fail even with six entries.
    for (const auto& u : unloads) types.push_back(u["soldierType"].get<int>());
    EXPECT_EQ(types, (std::vector<int>{2, 3, 4, 4, 5, 6}));
    EXPECT_TRUE(events("turn").empty()) << "a wreck does not turn round";
}

TEST_F(VehicleTest, OrdersDriveDuringTheUnloadingAndAreIgnoredAfterTheTurn) {
    GameObject& v = machine("vehicle_type1", true, {0, 0});
    front(Side::Right, {10, 0});
    frames(1);
    const float speed = script(v).motorSpeed;
    seconds(1.05);
    ASSERT_TRUE(allMotorsAt(v, 0));
    script(v).MoveOrder();
    EXPECT_TRUE(allMotorsAt(v, -speed)) << "a move order drives it on while it unloads";
    EXPECT_FALSE(dustEmitting(v)) << "a stopped dust is not started again";
    // The second covers the delay before the series. The four after it are enough for both squads
    // and the turn.
    seconds(1 + 4);
    ASSERT_EQ(events("turn").size(), 1u) << "it still turns on schedule";
    EXPECT_TRUE(script(v).isBacking);
    const auto root = v.GetComponents<WheelJoint2D>();
    ASSERT_FALSE(root.empty());
    // After the turn the wheels run at plus speed, where a move order before it gave minus speed.
    // A stop that still worked would show 0 and a move would show minus speed, so both orders
    // below can be told from no effect.
    for (WheelJoint2D* j : root) EXPECT_FLOAT_EQ(j->motor().motorSpeed, speed);
    script(v).StopOrder();
    EXPECT_TRUE(allMotorsAt(v, speed)) << "orders after the turn are ignored";
    script(v).MoveOrder();
    EXPECT_TRUE(allMotorsAt(v, speed));
    const Ref<GameObject> handle = &v;
    // The turn happened some time before this line, so the wait surely runs past the removal but
    // does not measure it exactly.
    seconds(15 * Time::timeScale() + 0.1);
    EXPECT_FALSE(handle) << "gone 15 × the time scale after the turn";
}

TEST_F(VehicleTest, TheTurnMirrorsTheAxlesAndTheEmblem) {
    GameObject& v = machine("vehicle_type4", true, {0, 0});
    frames(1);
    // The anchors are kept in component order and compared in the same order after the turn.
    std::vector<float> xs;
    for (WheelJoint2D* j : v.GetComponents<WheelJoint2D>()) xs.push_back(j->anchor().x);
    GameObject* arma = v.find("Arma");
    ASSERT_NE(arma, nullptr);
    EXPECT_FLOAT_EQ(arma->transform().localPosition().z, -0.2f) << "the player's emblem is in front";
    // Called directly, the turn needs no enemy and no unloading first.
    script(v).ReturnBack();
    size_t i = 0;
    for (WheelJoint2D* j : v.GetComponents<WheelJoint2D>()) EXPECT_FLOAT_EQ(j->anchor().x, -xs[i++]);
    // Under a half turn about y a local z of 0.2 points the way -0.2 did before, so the emblem
    // stays on the same side of the vehicle as seen in the world.
    EXPECT_FLOAT_EQ(arma->transform().localPosition().z, 0.2f);
    // A half turn may be reported as 180 or -180, so the sign is dropped.
    EXPECT_NEAR(std::abs(v.transform().eulerAngles().y), 180, 1e-3);
}

TEST_F(VehicleTest, TheEmblemShowsTheFlagOfItsSide) {
    ASSERT_EQ(GameManager::instance.get(), gm);
    // The flags are set before the vehicles have their first frames, in which the emblems take
    // their pictures.
    gm->LeftFlag = "Germany";
    gm->RightFlag = "France";
    GameObject& mine = machine("vehicle_type2", true, {0, 0});
    GameObject& theirs = machine("vehicle_type2", false, {30, 0});
    frames(2);
    for (auto [v, flag, z] : {std::tuple{&mine, "Germany", -0.2f}, std::tuple{&theirs, "France", 0.2f}}) {
        GameObject* arma = v->find("Arma");
        ASSERT_NE(arma, nullptr);
        auto* picture = arma->GetComponentInChildren<SpriteRenderer>();
        ASSERT_TRUE(picture && picture->sprite);
        EXPECT_EQ(picture->sprite->name, flag);
        EXPECT_FLOAT_EQ(arma->transform().localPosition().z, z);
    }
}

TEST_F(VehicleTest, ABulletTakesTenAndAVehicleWithoutABarIgnoresIt) {
    GameObject& v = machine("vehicle_type3", true, {0, 0});
    frames(2);
    GameObject& bullet = world->CreateGameObject("bullet");
    bullet.setTag("bullet");
    const float full = bar(v).Health;
    Collider2D& c = bullet.AddComponent<BoxCollider2D>();
    // The handler is called directly, so the result does not depend on the colliders really
    // meeting.
    script(v).OnTriggerEnter2D(c);
    EXPECT_FLOAT_EQ(bar(v).Health, full - 10);
    GameObject& other = machine("vehicle_type3", true, {5, 0});
    Destroy(other.find("HealthBar(Clone)"));
    // The bar is destroyed only as frames run, so the hit must wait for them.
    frames(2);
    script(other).OnTriggerEnter2D(c);  // nothing to damage: nothing happens
    EXPECT_TRUE(events("death").empty());
}

}  // namespace
}  // namespace tv::test
