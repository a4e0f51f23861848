/*
 * Covers explosive shells: their flight, their explosion on contact and the two static blast
 * functions behind it, one for the push and one for the damage. The blast functions are called
 * directly, on light crates whose velocity shows the push and on units whose health bars show the
 * damage. Shells are then flown into soldiers, from real prefabs or, in one case, built by hand.
 * Health bars and physics queries need a step or a flush after the objects are created, so each
 * test does that before it strikes.
 */
#include "combat/BulletScript.h"

#include "combat/CombatTestWorld.h"
#include "platform/physics/CircleCollider2D.h"

#include <string>

namespace tv::test {
namespace {

class BulletScriptTest : public CombatTest {
protected:
    // A free body of mass 1 with a small collider on an inert layer.
    Rigidbody2D& crate(const std::string& name, Vec2 at) {
        GameObject& go = world->CreateGameObject(name);
        go.setLayer(std::string_view("ragdoll"));
        go.transform().setPosition({at.x, at.y, 0});
        auto& rb = go.AddComponent<Rigidbody2D>();
        rb.setGravityScale(0);
        go.AddComponent<CircleCollider2D>().setRadius(0.05f);
        return rb;
    }
    // Takes the bare prefab name and adds the folder itself. Unless told otherwise the shell
    // belongs to the left side, so the targets in these tests are tagged right.
    GameObject& shell(const std::string& prefab, Vec2 at, const char* layer = "bulletleft") {
        GameObject* p = Assets::LoadPrefab("Prefabs/Bullets/" + prefab);
        EXPECT_NE(p, nullptr);
        GameObject& s = world->Instantiate(*p, {at.x, at.y, 0}, Quat{1, 0, 0, 0});
        s.setLayer(std::string_view(layer));
        return s;
    }
    int countNamed(const std::string& name) const {
        int n = 0;
        for (const auto& go : world->objects()) n += !go->destroying() && go->name() == name;
        return n;
    }
};

// The push is force * (1 - d / radius), with d and the direction taken from a point one unit below
// the blast, while the reach is measured from the blast itself. For "right", d is 3, so the push
// is 2 * 0.25 = 0.5 along +x. "beyond" lies 3.8 from the blast but 4.3 from the lower point, where
// the factor would be negative, and gets nothing.
TEST_F(BulletScriptTest, PushFallsOffFromOneUnitBelowTheBlast) {
    struct Case {
        const char* name;
        Vec2 at;       // blast at (0, 0): the push comes from (0, -1)
        Vec2 impulse;  // radius 4, force 2
    };
    const Case cases[] = {
        {"above", {0, 1}, {0, 2 * (1 - 2 / 4.0f)}},   // 2 from the origin: half
        {"right", {3, -1}, {2 * (1 - 3 / 4.0f), 0}},  // straight out along +x
        {"diagonal", {1, 0}, {0.7071f * 2 * (1 - 1.4142f / 4), 0.7071f * 2 * (1 - 1.4142f / 4)}},
        {"at the origin", {0, -1}, {0, 0}},                       // no direction
        {"at the radius", {0, 2.99f}, {0, 2 * (1 - 3.99f / 4)}},  // in the query, almost no push
        {"beyond", {3.5f, 1.5f}, {0, 0}},  // in the radius of the blast, 4.3 from the origin
        {"outside", {0, 4.5f}, {0, 0}},    // not reached at all
    };
    std::vector<Rigidbody2D*> bodies;
    for (const Case& c : cases) bodies.push_back(&crate(c.name, c.at));
    // The crates were only just created and no step has run, so physics must take them in before
    // the radius query can find them.
    physics->flush();
    BulletScript::PushInRadius({0, 0}, 4, 2, false);
    frames(1, 0.02f);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_NEAR(bodies[i]->velocity().x, cases[i].impulse.x, 2e-3);  // mass 1: velocity = impulse
        EXPECT_NEAR(bodies[i]->velocity().y, cases[i].impulse.y, 2e-3);
    }
}

// With the last argument true, bombs are left out of the push. Both bodies stand at the same
// point, so only the name tells them apart. The rock is 2 from the push origin and gets 2 * (1 -
// 2/4) = 1, hence the limit of 0.9.
TEST_F(BulletScriptTest, BombsSpareOtherBombsFromThePush) {
    Rigidbody2D& bomb = crate("bomb_type3(Clone)", {0, 1});
    Rigidbody2D& rock = crate("rock", {0, 1});
    physics->flush();
    BulletScript::PushInRadius({0, 0}, 4, 2, true);
    frames(1, 0.02f);
    EXPECT_FLOAT_EQ(bomb.velocity().y, 0);
    EXPECT_GT(rock.velocity().y, 0.9f);
}

// The return value counts hits, not units: one each for enemy and own and two for the tank, 4 in
// all. The soldier at x 4 has its near edge at 3.75, outside radius 3.
TEST_F(BulletScriptTest, ExplosionDamagesEveryUnitOfBothSidesInItsRadiusOncePerCollider) {
    GameObject& enemy = unit("soldier_type1(Clone)", "right", {1, 0});
    GameObject& own = unit("soldier_type1(Clone)", "left", {-1.5f, 0});
    GameObject& far = unit("soldier_type1(Clone)", "right", {4, 0});
    GameObject& twoBoxes = unit("tank_type1(Clone)", "right", {0, 2});
    // A second collider on the same unit makes the blast hit it twice, 2 * 40 = 80.
    auto& second = twoBoxes.AddComponent<BoxCollider2D>();
    second.setSize({0.5f, 0.5f});
    second.setIsTrigger(true);
    // Stands inside the radius with a child that only bears the health bar's name. It must neither
    // count as a hit nor break the call.
    GameObject& noSide = world->CreateGameObject("crate");
    noSide.AddComponent<BoxCollider2D>();
    world->CreateGameObject("HealthBar(Clone)", &noSide);
    // Starts the health bars; without this step they would ignore the damage.
    frames(1);
    EXPECT_EQ(BulletScript::DamageInRadius({0, 0}, 3, 40), 4);
    EXPECT_FLOAT_EQ(bar(enemy).Health, 60);
    EXPECT_FLOAT_EQ(bar(own).Health, 60);
    EXPECT_FLOAT_EQ(bar(far).Health, 100);
    EXPECT_FLOAT_EQ(bar(twoBoxes).Health, 480 - 80);  // hit once per collider
}

// The shell goes off at the first soldier, whose near edge is at x 3.75. Its blast of 1.2 covers
// the neighbour, whose box begins at 4.55, but not the last soldier, whose box begins at 5.75.
// Power 60 leaves 100 - 60 = 40.
TEST_F(BulletScriptTest, ShellFliesStraightAndExplodesOnItsFirstContact) {
    GameObject& s = shell("bullet_antitank", {0, 0});
    s.transform().setEulerAngles({0, 0, 0});
    GameObject& target = unit("soldier_type1(Clone)", "right", {4, 0});
    GameObject& neighbour = unit("soldier_type1(Clone)", "right", {4.8f, 0});
    GameObject& beyond = unit("soldier_type1(Clone)", "right", {6, 0});
    frames(1, 0.02f);
    auto* shellScript = s.GetComponent<BulletScript>();
    ASSERT_NE(shellScript, nullptr);
    EXPECT_EQ(shellScript->bulletPower, 60);
    EXPECT_EQ(countNamed("explotion_tank_dust(Clone)"), 1);  // muzzle dust when it starts
    // Taken after the first step, so the distance covers exactly five steps: 0.1 s at 18 is 1.8
    // units.
    const float startX = s.transform().position().x;
    frames(5, 0.02f);
    EXPECT_NEAR(s.transform().position().x - startX, 18 * 0.1f, 0.05f);  // bulletSpeed 18
    Ref<GameObject> alive = &s;
    // The cap of 100 steps ends the loop if the shell meets nothing. The Ref is needed because the
    // shell is destroyed on the way.
    for (int i = 0; i < 100 && alive; ++i) frames(1, 0.02f);
    EXPECT_FALSE(alive);  // destroyed by its explosion
    EXPECT_FLOAT_EQ(bar(target).Health, 40);
    EXPECT_FLOAT_EQ(bar(neighbour).Health, 40);  // within 1.2 of the shell
    EXPECT_FLOAT_EQ(bar(beyond).Health, 100);
    EXPECT_EQ(countNamed("RocketExplotion(Clone)"), 1);
    EXPECT_EQ(playsOf("Sounds/AllSounds/expbomb"), 1);
}

// Effect types 1 to 5 give a prefab path, and the numbers tried outside that range, 0 and -1
// included, give an empty string. Each path must also load, which catches a misspelt name.
TEST_F(BulletScriptTest, ShellDefaultsAndEffectTypes) {
    struct Case {
        int type;
        const char* effect;
    };
    const Case cases[] = {
        {1, "Prefabs/Explotions/explotion_tank_dust"},
        {2, "Prefabs/Explotions/RocketExplotion"},
        {3, "Prefabs/Explotions/explotion_airbomb"},
        {4, "Prefabs/Explotions/explotion_tank"},
        {5, "Prefabs/Explotions/explotion_tank1"},
        {0, ""},
        {6, ""},
        {-1, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BulletScript::EffectFor(c.type), c.effect) << c.type;
        if (*c.effect) {
            EXPECT_NE(Assets::LoadPrefab(c.effect), nullptr) << c.effect;
        }
    }
    // A shell whose power is 0 in its asset deals 200.
    GameObject& s = shell("bullet_tank1b", {0, 0});
    // The power is replaced when the shell starts, so it can be read only after a step.
    frames(1, 0.02f);
    EXPECT_EQ(s.GetComponent<BulletScript>()->bulletPower, 200);
}

// A shell built without an effect type is not used up by its explosion: it deals its damage at
// each contact and flies on. Its power is never set here, so it ends up with the default of 200,
// twice a soldier's health.
TEST_F(BulletScriptTest, ShellWithoutAnEffectHitsOnEveryContactAndFliesOn) {
    GameObject& s = world->CreateGameObject("odd shell");
    s.setLayer(std::string_view("bulletleft"));
    s.AddComponent<Rigidbody2D>().setGravityScale(0);
    auto& box = s.AddComponent<BoxCollider2D>();
    box.setSize({0.3f, 0.1f});
    box.setIsTrigger(true);
    auto& script = s.AddComponent<BulletScript>();
    script.bulletSpeed = 20;
    // Small enough that the blast at the first soldier, whose far edge is at 2.25, cannot reach
    // the second, whose near edge is at 3.75. Each death therefore needs a contact of its own.
    script.explosionRadius = 0.5f;
    script.dustOnStart = false;
    GameObject& first = unit("soldier_type1(Clone)", "right", {2, 0});
    GameObject& second = unit("soldier_type1(Clone)", "right", {4, 0});
    for (int i = 0; i < 25; ++i) frames(1, 0.02f);  // 10 units of flight
    Ref<GameObject> alive = &s;
    EXPECT_TRUE(alive);
    EXPECT_EQ(dies(first), 1);  // 200 each: both killed, one after the other
    EXPECT_EQ(dies(second), 1);
    EXPECT_EQ(script.bulletPower, 200);
}

}  // namespace
}  // namespace tv::test
