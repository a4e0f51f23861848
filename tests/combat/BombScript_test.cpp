/*
 * Covers bombs, rockets and the grenade: the settings a bomb takes from its object's name, what
 * sets it off, what its blast hurts and how long it lives. Tests put a real prefab or a bare
 * object into the fixture's world, advance it with frames or stepSeconds, then read health bars,
 * Die counts, recorded sounds and the names of spawned effects. The fixture sets gravity to zero,
 * so a test that needs a fall turns it on. Destruction is watched through Ref handles, which turn
 * false once the object is gone.
 */
#include "combat/BombScript.h"

#include "combat/CombatTestWorld.h"
#include "platform/core/Log.h"
#include "platform/physics/CircleCollider2D.h"
#include "support/TestWorld.h"

#include <string>

namespace tv::test {
namespace {

class BombScriptTest : public CombatTest {
protected:
    // The layer, which decides whose bomb it is, is set before the world steps again, so the first
    // step already runs with it. The identity rotation points the object's right direction along
    // +x.
    GameObject& spawn(const std::string& path, Vec2 at, const char* layer) {
        GameObject* p = Assets::LoadPrefab(path);
        EXPECT_NE(p, nullptr) << path;
        GameObject& b = world->Instantiate(*p, {at.x, at.y, 0}, Quat{1, 0, 0, 0});
        b.setLayer(std::string_view(layer));
        return b;
    }
    // The box is 1 high and centred at y -0.5, so its top lies exactly at y 0. It reaches from x
    // -100 to 100.
    GameObject& ground() {
        GameObject& g = world->CreateGameObject("ground");
        g.setLayer(std::string_view("ground"));
        g.transform().setPosition({0, -0.5f, 0});
        g.AddComponent<BoxCollider2D>().setSize({200, 1});
        return g;
    }
    // Objects marked for destruction can still be in the list, so they are skipped. Names are
    // compared whole: an instantiated prefab counts only if "(Clone)" is part of the name asked
    // for.
    int countNamed(const std::string& name) const {
        int n = 0;
        for (const auto& go : world->objects()) n += !go->destroying() && go->name() == name;
        return n;
    }
};

// The whole name picks the settings: bomb_type5b has its own values, while bomb_type5 gets the
// same fallback as bomb_type2, with force 5, radius 5 and damage 200.
TEST_F(BombScriptTest, SettingsByName) {
    struct Case {
        const char* name;
        const char* explotion;
        const char* dust;
        float force, radius, damage;
        // An empty dust or rocks name means that the bomb has no such effect.
        const char* rocks;
    };
    const Case cases[] = {
        {"bomb_type1(Clone)", "explotion_grenade", "", 0.2f, 0.2f, 100, ""},
        {"bomb_type3(Clone)", "explotion_tank", "", 4, 4, 300, "ExplodeRocks"},
        {"bomb_type3b(Clone)", "explotion_tank", "", 4, 4, 300, "ExplodeRocks"},
        {"bomb_type4(Clone)", "WFX_Nuke", "", 15, 6, 1000, "ExplodeRocks"},
        {"bomb_type4b(Clone)", "WFX_Nuke", "", 4, 10, 300, "ExplodeRocks"},
        {"bomb_type5b(Clone)", "WFX_Nuke", "", 15, 15, 300, "ExplodeRocks"},
        {"bullet_cannon(Clone)", "explotion_grenade", "RocketDust", 3, 3, 100, "ExplodeRocksSmall"},
        {"bullet_cannon2(Clone)", "explotion_grenade", "RocketDust", 4, 4, 150, "ExplodeRocks"},
        {"bullet_cannon3(Clone)", "explotion_tank", "RocketDust", 5, 5, 200, "ExplodeRocks"},
        {"bullet_cannon4(Clone)", "explotion_tank", "RocketDust", 6, 6, 250, "ExplodeRocks"},
        {"bullet_cannon5(Clone)", "explotion_tank", "RocketDust", 8, 8, 300, "ExplodeRocksBig"},
        {"Rocket1(Clone)", "explotion_tank", "", 7, 3.5f, 2000, "ExplodeRocks"},
        {"Rocket2(Clone)", "explotion_tank", "", 7, 3.5f, 2000, "ExplodeRocks"},
        {"Rocket3(Clone)", "explotion_tank", "", 12, 4, 1800, "ExplodeRocks"},
        {"Rocket4(Clone)", "WFX_Nuke", "", 15, 13, 14000, "ExplodeRocks"},
        {"Rocket5(Clone)", "BigNuke", "", 20, 20, 15000, "ExplodeRocks"},
        {"bomb_type2(Clone)", "explotion_grenade", "RocketDust", 5, 5, 200, "ExplodeRocks"},  // no row
        {"bomb_type5(Clone)", "explotion_grenade", "RocketDust", 5, 5, 200, "ExplodeRocks"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& go = world->CreateGameObject(c.name);
        auto& b = go.AddComponent<BombScript>();
        // The settings are filled in and the launch dust is spawned during this first step, so
        // nothing can be checked before it.
        frames(1);
        EXPECT_EQ(b.explotion, c.explotion);
        EXPECT_EQ(b.dustExplotion, c.dust);
        EXPECT_FLOAT_EQ(b.explosionForce, c.force);
        EXPECT_FLOAT_EQ(b.explosionRadius, c.radius);
        EXPECT_FLOAT_EQ(b.damage, c.damage);
        EXPECT_EQ(b.expRocksType, c.rocks);
        // Stops the test here if there is no clip, because the next line reads through it.
        ASSERT_TRUE(b.clip);
        EXPECT_EQ(b.clip->path, "Sounds/AllSounds/expbomb3");
        // The table holds bare names, so loading the prefab proves that each one matches a real
        // asset.
        EXPECT_NE(Assets::LoadPrefab(std::string("Prefabs/Explotions/") + c.explotion), nullptr);
        if (*c.dust) {
            EXPECT_EQ(countNamed(std::string(c.dust) + "(Clone)"), 1);  // launch dust when it starts
        }
        if (*c.rocks) {
            EXPECT_NE(Assets::LoadPrefab(std::string("Prefabs/") + c.rocks), nullptr);
        }
        // All rows share one world. The bomb and its dust must go before the next row, or the
        // count of exactly 1 dust object would include leftovers.
        world->Destroy(&go);
        for (const auto& o : world->objects()) {
            if (o->name() == "RocketDust(Clone)") world->Destroy(o.get());
        }
        frames(1);
    }
}

// The bomb drops to the ground near x 0 with radius 4 and damage 300. The units at x 1 and -3 are
// in reach; the one at x 6 has its near edge at 5.75 and is not.
TEST_F(BombScriptTest, BombOnTheGroundDamagesBothSidesPushesAndLeavesDebris) {
    ground();
    // Only the bomb needs this. Units have a gravity scale of 0 and go on floating where they were
    // put.
    physics->setGravity({0, -9.81f});
    GameObject& enemy = unit("tank_type1(Clone)", "right", {1, 1});
    GameObject& own = unit("soldier_type1(Clone)", "left", {-3, 1});
    GameObject& far = unit("soldier_type1(Clone)", "right", {6, 1});
    GameObject& bomb = spawn("Prefabs/Bombs/bomb_type3", {0, 2}, "bombleft");
    Ref<GameObject> alive = &bomb;
    // The cap of 200 steps, 4 seconds, ends the loop if the bomb never goes off; the assertion
    // after it then reports that.
    for (int i = 0; i < 200 && alive; ++i) frames(1, 0.02f);
    ASSERT_FALSE(alive);
    EXPECT_FLOAT_EQ(bar(enemy).Health, 480 - 300);
    EXPECT_EQ(dies(own), 1);  // 300 against a soldier of its own side
    EXPECT_FLOAT_EQ(bar(far).Health, 100);
    EXPECT_EQ(countNamed("explotion_tank(Clone)"), 1);
    EXPECT_EQ(countNamed("ExplodeRocks(Clone)"), 1);
    EXPECT_EQ(playsOf("Sounds/AllSounds/expbomb3"), 1);
    // The survivor is thrown up and away from under the blast.
    EXPECT_GT(enemy.GetComponent<Rigidbody2D>()->velocity().x, 0);
}

// Two bombs of one name overlap for five steps without effect, then a rocket with another name
// flies into them. The contact counts only because the names differ.
TEST_F(BombScriptTest, SameNameContactsAreIgnoredAndOtherBombsExplode) {
    GameObject& a = spawn("Prefabs/Bombs/bomb_type3", {0, 0}, "bombleft");
    GameObject& b = spawn("Prefabs/Bombs/bomb_type3", {0.1f, 0}, "bombleft");
    Ref<GameObject> ra = &a, rb = &b;
    frames(5, 0.02f);
    EXPECT_TRUE(ra);
    EXPECT_TRUE(rb);  // two of one kind pass each other
    EXPECT_EQ(countNamed("explotion_tank(Clone)"), 0);

    GameObject& rocket = spawn("Prefabs/Bombs/Rocket1", {1.2f, 0}, "bombleft");
    rocket.transform().setEulerAngles({0, 0, 180});  // flies left into b
    Ref<GameObject> rr = &rocket;
    for (int i = 0; i < 20 && rr; ++i) frames(1, 0.02f);
    EXPECT_FALSE(rr);  // a bomb touching a rocket explodes, and so does the rocket
    EXPECT_FALSE(rb);
    EXPECT_TRUE(ra);  // bombs are not thrown about, nor set off, by another's blast
    // One explosion belongs to the rocket and one to b. A third would mean that a had gone off
    // too.
    EXPECT_EQ(countNamed("explotion_tank(Clone)"), 2);
}

// Rocket5 has radius 20 and damage 15000, far above the 1400 health of these units, so being
// reached at all means death. The unit at x 21 has its near edge at 20.75, just outside.
TEST_F(BombScriptTest, Rocket5HitsEveryUnitOfBothSidesWithinTwenty) {
    ground();
    std::vector<GameObject*> near;
    for (float x : {-19.0f, -8.0f, 0.5f, 12.0f, 19.0f}) {
        near.push_back(&unit("ballistics_type5(Clone)", x < 0 ? "left" : "right", {x, 1}));
    }
    GameObject& out = unit("ballistics_type5(Clone)", "right", {21, 1});
    // Health bars ignore damage until they have started, so the units need one step before the
    // blast.
    frames(1);
    GameObject& rocket = spawn("Prefabs/Bombs/Rocket5", {0, 3}, "bombright");
    // Turning the right direction from +x to straight down makes the rocket fly into the ground
    // with gravity still at zero.
    rocket.transform().setEulerAngles({0, 0, -90});  // diving
    Ref<GameObject> alive = &rocket;
    for (int i = 0; i < 100 && alive; ++i) frames(1, 0.02f);
    ASSERT_FALSE(alive);
    for (GameObject* u : near) EXPECT_EQ(dies(*u), 1) << u->transform().position().x;
    EXPECT_EQ(dies(out), 0);
    EXPECT_EQ(countNamed("BigNuke(Clone)"), 1);
}

TEST_F(BombScriptTest, RocketFliesAlongItsRightDirectionAndGoesAfterFiveSeconds) {
    GameObject& rocket = spawn("Prefabs/Bombs/Rocket2", {0, 10}, "bombleft");
    rocket.transform().setEulerAngles({0, 0, 90});  // straight up
    frames(1, 0.02f);
    EXPECT_EQ(countNamed("explotion_tank_dust(Clone)"), 1);
    EXPECT_EQ(playsOf("Sounds/AllSounds/sndrocket"), 0);  // launched high: not heard
    // Measured after the first step, when the rocket is already flying, so that its start does not
    // blur the speed.
    const Vec3 p0 = rocket.transform().position();
    frames(10, 0.02f);
    const Vec3 p1 = rocket.transform().position();
    EXPECT_NEAR(p1.x - p0.x, 0, 1e-3);
    EXPECT_NEAR(p1.y - p0.y, 14 * 0.2f, 0.02f);  // speed 14 for 10 steps
    Ref<GameObject> alive = &rocket;
    // 11 steps, 0.22 s, have passed. This brings the flight to 4.92 s, still under five, and the
    // next 0.2 s brings it to 5.12 s, past the limit.
    test::stepSeconds(*world, 4.7, 0.02f);
    EXPECT_TRUE(alive);
    test::stepSeconds(*world, 0.2, 0.02f);
    EXPECT_FALSE(alive);

    // No launch sound had been played up to here, so the single play counted below is this
    // rocket's.
    GameObject& low = spawn("Prefabs/Bombs/Rocket1", {0, 1}, "bombleft");
    (void)low;
    frames(1, 0.02f);
    EXPECT_EQ(playsOf("Sounds/AllSounds/sndrocket"), 1);  // launched from the ground
}

TEST_F(BombScriptTest, GrenadeGoesOffAfterThreeSecondsWithinOnePointEight) {
    GameObject& hit = unit("soldier_type1(Clone)", "right", {1.5f, 0});
    GameObject& own = unit("soldier_type1(Clone)", "left", {-1, 0});
    GameObject& safe = unit("soldier_type1(Clone)", "right", {2.6f, 0});
    GameObject& grenade = spawn("Prefabs/Bullets/bullet_grenade", {0, 0}, "ragdoll");
    grenade.GetComponent<Rigidbody2D>()->setGravityScale(0);
    // The two waits bracket the fuse: nothing at 2.9 s, exploded by 3.1 s. The grenade is only
    // hidden afterwards, so the plain reference to it can still be read.
    test::stepSeconds(*world, 2.9, 0.02f);
    EXPECT_EQ(dies(hit), 0);
    EXPECT_TRUE(grenade.activeSelf());
    test::stepSeconds(*world, 0.2, 0.02f);
    EXPECT_EQ(dies(hit), 1);  // 100
    EXPECT_EQ(dies(own), 1);
    EXPECT_FLOAT_EQ(bar(safe).Health, 100);
    EXPECT_FALSE(grenade.activeSelf());  // hidden, not destroyed
    EXPECT_FALSE(grenade.destroying());
    EXPECT_EQ(countNamed("explotion_grenade(Clone)"), 1);
}

}  // namespace
}  // namespace tv::test
