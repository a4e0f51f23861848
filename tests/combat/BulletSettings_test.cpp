/*
 * Covers ordinary bullets, which hurt soldiers by passing through them instead of exploding. One
 * test follows the loss of power from soldier to soldier; the other checks speed, side and
 * lifetime. Both use real bullet prefabs and set the layer right after creating them, since the
 * layer tells whose bullet it is.
 */
#include "combat/BulletSettings.h"

#include "combat/CombatTestWorld.h"
#include "combat/SoldierScript.h"

#include <string>

namespace tv::test {
namespace {

using BulletSettingsTest = CombatTest;

// The first soldier takes the full 40, after which the bullet's power drops to 3 and stays there:
// 100 - 40 = 60, then 100 - 3 = 97 twice.
TEST_F(BulletSettingsTest, BulletOfPowerFortyThroughThreeSoldiersDealsFortyThreeAndThree) {
    std::vector<GameObject*> squad;
    for (float x : {2.0f, 3.0f, 4.0f}) {
        GameObject& s = unit("soldier_type1(Clone)", "right", {x, 0});
        s.AddComponent<SoldierScript>();
        squad.push_back(&s);
    }
    GameObject* prefab = Assets::LoadPrefab("Prefabs/Bullets/bullet_soldier1");
    ASSERT_NE(prefab, nullptr);
    GameObject& bullet = world->Instantiate(*prefab, {0, 0.2f, 0}, Quat{1, 0, 0, 0});
    bullet.setLayer(std::string_view("bulletleft"));
    ASSERT_EQ(bullet.tag(), "bullet");
    auto* settings = bullet.GetComponent<BulletSettings>();
    ASSERT_NE(settings, nullptr);
    // Replaces the prefab's own power before the first step, so the expected health does not
    // depend on the asset.
    settings->bullet_power = 40;
    for (int i = 0; i < 30; ++i) frames(1, 0.02f);  // 26 units a second: through all three
    // The third soldier's box ends at x 4.25. If the bullet had not passed it, the health checks
    // below would prove nothing.
    ASSERT_GT(bullet.transform().position().x, 4.5f);
    EXPECT_FLOAT_EQ(bar(*squad[0]).Health, 60);
    EXPECT_FLOAT_EQ(bar(*squad[1]).Health, 97);
    EXPECT_FLOAT_EQ(bar(*squad[2]).Health, 97);
    EXPECT_EQ(settings->bullet_power, 3);
}

TEST_F(BulletSettingsTest, PlainBulletsFlyStraightMeetOnlyTheOtherSideAndLeaveAfterTheirLifetime) {
    // Stands right in the bullet's path and has its soldier behaviour, so only the shared side can
    // explain why it is not hurt.
    GameObject& own = unit("soldier_type1(Clone)", "left", {2, 0});
    own.AddComponent<SoldierScript>();
    GameObject* prefab = Assets::LoadPrefab("Prefabs/Bullets/bullet_soldier_sniper");
    ASSERT_NE(prefab, nullptr);
    GameObject& bullet = world->Instantiate(*prefab, {0, 0, 0}, Quat{1, 0, 0, 0});
    bullet.setLayer(std::string_view("bulletleft"));
    Ref<GameObject> alive = &bullet;
    for (int i = 0; i < 10; ++i) frames(1, 0.02f);
    EXPECT_FLOAT_EQ(bar(own).Health, 100);  // a player's bullet passes the player's soldiers
    EXPECT_NEAR(bullet.transform().position().y, 0, 1e-4);
    EXPECT_NEAR(bullet.transform().position().x, 40 * 0.2f, 0.05f);
    // Together with the ten steps above this allows 1.4 s, a little more than the lifetime.
    for (int i = 0; i < 60 && alive; ++i) frames(1, 0.02f);
    EXPECT_FALSE(alive);  // lifetime 1.2 s
}

}  // namespace
}  // namespace tv::test
