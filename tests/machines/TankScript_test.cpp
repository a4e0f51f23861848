/*
 * Drives tanks through the machine test world and judges aiming, firing, orders and destruction by
 * what they leave behind: event log entries, motor speeds, pivot angles and spawned objects. Most
 * tests place a tank and an opposing front unit, step one frame so the scripts start, then run
 * past the enemy check that comes once a second. The extra 0.05 in waits such as 1.05 puts the
 * reading after a check, not on its edge. Wheels turn at the negative of the script's motorSpeed
 * on both sides, hence the minus signs in the expected drives.
 */
#include "machines/TankScript.h"

#include "machines/GunScript.h"
#include "machines/MachineTestWorld.h"

#include <cmath>

namespace tv::test {
namespace {

using TankTest = MachineTest;

TankScript& script(GameObject& t) {
    return *t.GetComponent<TankScript>();
}
GunScript& secondGun(GameObject& t) {
    return *t.find("Pivot2/Silah/Gun")->GetComponent<GunScript>();
}

// The ranges of the default sight of 35, checked one second at a time: beyond it the tank drives,
// at 35 it does not fire, at 17.5 only the main gun fires while it keeps driving, closer it halts
// and fires both.
TEST_F(TankTest, TheMainGunFiresWithinSightAndBothGunsWithinHalfOfIt) {
    GameObject& t = machine("tank_type2", true, {0, 0});
    // The ranges below are measured to the last hundredth while the motors run, so the tank must
    // not roll between checks.
    pin(t);
    script(t).gorusmesafe = 35;
    GameObject& enemy = front(Side::Right, {35, 0});
    frames(1);
    const float drive = -script(t).motorSpeed;

    seconds(1.05);
    EXPECT_TRUE(events("shell").empty()) << "35 is not within 35";
    EXPECT_TRUE(allMotorsAt(t, drive));

    // 17.5 is less than the sight of 35, so the main gun fires, but it is not less than 35 / 2, so
    // the halting range is not reached.
    enemy.transform().setPosition({17.5f, 0, 0});
    seconds(1);
    EXPECT_EQ(events("shell").size(), 1u);
    EXPECT_EQ(secondGun(t).count, 0) << "17.5 is not within half of 35";
    EXPECT_TRUE(allMotorsAt(t, drive)) << "it keeps driving while it fires the main gun";
    EXPECT_FALSE(dustEmitting(t)) << "stopped and restarted within the check, the dust stays off";
    EXPECT_FALSE(script(t).canShoot) << "reloading";

    enemy.transform().setPosition({17.49f, 0, 0});
    seconds(1);
    EXPECT_GT(secondGun(t).count, 0) << "the second gun bursts";
    EXPECT_TRUE(allMotorsAt(t, 0)) << "halted";
}

TEST_F(TankTest, TheMainGunWaitsForItsReloadAndFiresAtMostOncePerCheck) {
    GameObject& t = machine("tank_type1", true, {0, 0});
    t.find("Pivot/Namlu/Gun")->GetComponent<GunScript>()->shootWaitTime = 0.1f;
    front(Side::Right, {20, 0});
    frames(1);
    seconds(5.05);
    EXPECT_EQ(events("shell").size(), 5u) << "a short reload still fires once a second";
    // The checks now fall near 6, 7 and so on to 11 seconds. The shot at 6 reloads until 8.5, the
    // one at 9 until 11.5, which leaves two in this span.
    t.find("Pivot/Namlu/Gun")->GetComponent<GunScript>()->shootWaitTime = 2.5f;
    seconds(6);
    // One shot at the next check, then every third check (2.5 s of reload).
    EXPECT_EQ(events("shell").size(), 5u + 2u);
}

TEST_F(TankTest, AnEmptyShellNameFiresTheDefaultShellFromTheMuzzle) {
    GameObject& t = machine("panzer_type1", true, {0, 0});
    // The name has to be empty before the first frame, because that is when the default is filled
    // in.
    script(t).bulletName.clear();
    front(Side::Right, {10, 0});
    frames(1);
    EXPECT_EQ(script(t).bulletName, "bullet_tank1b");
    seconds(1.05);
    const auto shells = events("shell");
    ASSERT_EQ(shells.size(), 1u);
    EXPECT_EQ(shells[0]["weapon"], "bullet_tank1b");
    EXPECT_EQ(shells[0]["side"], "left");
    const Vec3 muzzle = t.find("Pivot/Namlu/Gun")->transform().position();
    EXPECT_NEAR(shells[0]["fromX"].get<float>(), muzzle.x, 0.05);
    EXPECT_EQ(playsOf("Sounds/AllSounds/shtantitank"), 1);
}

TEST_F(TankTest, AnEnemyShellIsMirroredPushedLeftAndOnTheEnemysBulletLayer) {
    GameObject& t = machine("tank_type3", false, {30, 0});
    front(Side::Left, {20, 0});
    frames(1);
    seconds(1.05);
    GameObject* shell = world->Find(script(t).bulletName + "(Clone)");
    ASSERT_NE(shell, nullptr);
    EXPECT_LT(shell->transform().localScale().x, 0);
    EXPECT_EQ(shell->layerName(), "bulletright");
    // The velocity is read two frames later, when physics has had time to act on the push.
    frames(2);
    auto* body = shell->GetComponent<Rigidbody2D>();
    ASSERT_NE(body, nullptr);
    EXPECT_LT(body->velocity().x, -5) << "one push of 1700 sends it left";
}

TEST_F(TankTest, ATargetTenDegreesOffTurnsTheSecondGunOnly) {
    GameObject& t = machine("tank_type1", true, {0, 0});
    pin(t);
    frames(1);
    GameObject* main = t.find("Pivot");
    GameObject* second = t.find("Pivot2");
    // Ten degrees up from the second gun's pivot, 15 units off.
    const Vec3 p2 = second->transform().position();
    // The height is 15 × tan 10°, about 2.64. The tank aims kAimRaise above a unit's position, so
    // the unit is placed that much lower to make the angle exactly 10.
    const float dx = 15;
    const float dy = dx * std::tan(glm::radians(10.0f));
    front(Side::Right, {p2.x + dx, p2.y + dy - TankScript::kAimRaise});
    seconds(1.05);
    EXPECT_NEAR(script(t).angleSilah2, 10, 0.01);
    EXPECT_GT(script(t).angleSilah, 5) << "the main turret sees it outside its cone";
    EXPECT_NEAR(main->transform().localEulerAngles().z, 0, 1e-3);
    EXPECT_NEAR(second->transform().localEulerAngles().z, 10, 0.01);
}

// The enemy's guns are turned round about y: what its second gun fires leaves towards a target
// up to its left, not mirrored away from it.
TEST_F(TankTest, AnEnemysSecondGunFiresTowardsItsTarget) {
    GameObject& t = machine("tank_type1", false, {0, 0});
    pin(t);
    frames(1);
    const Vec3 p2 = t.find("Pivot2")->transform().position();
    const float dx = 12;
    const float dy = dx * std::tan(glm::radians(12.0f));
    // The unit stands 12 to the left and 12 × tan 12°, about 2.55, up, less the aim raise.
    front(Side::Left, {p2.x - dx, p2.y + dy - TankScript::kAimRaise});
    seconds(1.05);
    EXPECT_NEAR(script(t).angleSilah2, 12, 0.01);
    GameObject* gun = t.find("Pivot2/Silah/Gun");
    ASSERT_NE(gun, nullptr);
    // The direction is taken in world space, so it includes the half turn of the enemy's guns. At
    // 12 degrees x should be near -0.98 and y near 0.21.
    const Vec3 out = gun->transform().right();
    EXPECT_LT(out.x, -0.9f);
    EXPECT_NEAR(out.y, std::sin(glm::radians(12.0f)), 0.02) << "up towards the target";
}

TEST_F(TankTest, AHaltedTankStillFiresAndStaysHalted) {
    GameObject& t = machine("panzer_type2", true, {0, 0});
    frames(1);
    script(t).StopOrder();
    EXPECT_TRUE(allMotorsAt(t, 0));
    seconds(1.05);
    EXPECT_TRUE(allMotorsAt(t, 0)) << "no enemy: the check would drive, the order forbids it";
    // At 20 a tank with a sight of 35 would fire and keep driving, so motors at 0 here come from
    // the order and not from the halting range.
    front(Side::Right, {20, 0});
    seconds(1);
    EXPECT_EQ(events("shell").size(), 1u);
    EXPECT_TRUE(allMotorsAt(t, 0));
    script(t).MoveOrder();
    EXPECT_TRUE(allMotorsAt(t, -script(t).motorSpeed));
}

TEST_F(TankTest, TheFactoryReversesAnEnemyTanksDrive) {
    factory->CreateEnemyPanzer(4);
    GameObject* t = world->FindWithTag("right");
    ASSERT_NE(t, nullptr);
    const float prefabSpeed =
        Assets::LoadPrefab("Prefabs/Supports/Panzers/panzer_type4")->GetComponent<TankScript>()->motorSpeed;
    // The sign changes twice: the factory stores the negative of the prefab's speed and the drive
    // negates it again, so the wheels turn at plus the prefab's speed.
    EXPECT_FLOAT_EQ(script(*t).motorSpeed, -prefabSpeed);
    frames(1);
    EXPECT_TRUE(allMotorsAt(*t, prefabSpeed));
    EXPECT_FALSE(script(*t).isLeft);
}

TEST_F(TankTest, ADeadTankBurnsHidesItsCrewAndStopsChecking) {
    GameObject& t = machine("tank_type4", true, {0, 0});
    // 30 is within a sight of 35, so a living tank would fire at its first check. Without such a
    // target the empty shell log at the end would prove nothing.
    front(Side::Right, {30, 0});
    frames(2);
    GameObject* crew = t.find("Pivot/crew");
    ASSERT_NE(crew, nullptr);
    ASSERT_TRUE(crew->activeSelf());
    // No frame runs between the damage and the expectations below, so the wreck has to be complete
    // when Damage returns.
    bar(t).Damage(100000);
    EXPECT_FALSE(crew->activeSelf());
    EXPECT_EQ(events("wreck").size(), 1u);
    EXPECT_EQ(events("death").size(), 1u);
    EXPECT_NE(t.find("VehicleBurnEffect(Clone)"), nullptr);
    EXPECT_NE(t.find("CarImpact(Clone)"), nullptr);
    EXPECT_TRUE(allMotorsAt(t, 0));
    EXPECT_FALSE(script(t).IsInvoking("CheckEnemy"));
    seconds(3);
    EXPECT_TRUE(events("shell").empty()) << "a wreck fires nothing";
}

}  // namespace
}  // namespace tv::test
