/*
 * Tests the attack helicopter: when it fires, how the enemy's one flies and aims, and how it ends.
 * The script sits on the body, yet it moves the root, takes the root's side and sends its fire
 * through the gun below. Twice a second it compares its x with that of the other side's front unit
 * and starts a burst if the unit is inside the firing window. The tests name that unit through the
 * game manager and read the shots from the event log.
 */
#include "machines/HelicopterScript.h"

#include "machines/GunScript.h"
#include "machines/StrikeTestWorld.h"

namespace tv::test {
namespace {

class HelicopterTest : public StrikeTest {
protected:
    // The unit's root with the body (carrying the script) and its gun below.
    HelicopterScript& helicopter(const std::string& side, Vec3 at, float range = 3) {
        GameObject& root = world->CreateGameObject("helicopter_type1(Clone)");
        root.setTag(side);
        root.transform().setPosition(at);
        GameObject& body = world->CreateGameObject("helicopter_type1_body", &root);
        GameObject& gun = world->CreateGameObject("Gun", &body);
        gun.transform().setLocalEulerAngles({0, 0, -30});
        gun.AddComponent<GunScript>().bulletName = "bullet_soldier_machine";
        auto& h = body.AddComponent<HelicopterScript>();
        // Set before the first frame. With the default of 3, the near edge of the firing window is
        // 3 / 4 = 0.75.
        h.gorusmesafe = range;
        return h;
    }
    GameObject& enemyAt(float x) {
        GameObject& e = world->CreateGameObject("soldier_type1(Clone)");
        e.transform().setPosition({x, -2, 0});
        return e;
    }
};

TEST_F(HelicopterTest, FiresOnlyAtAnEnemyAheadByMoreThanAQuarterOfTheRangeAndWithinIt) {
    struct Case {
        float ahead;
        bool fires;
    };
    // Both edges are outside the window: 0.75 and 3 do not fire, while 1 and 2.99 do. Negative
    // values are enemies already passed.
    const Case cases[] = {{1, true},  {0.75f, false}, {0.5f, false}, {2.99f, true},
                          {3, false}, {-1, false},    {0, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(HelicopterScript::InWindow(true, 10, 10 + c.ahead, 3), c.fires)
            << "left, ahead " << c.ahead;
        // For the right side ahead means a smaller x, so the same distances are taken off 10
        // instead of added.
        EXPECT_EQ(HelicopterScript::InWindow(false, 10, 10 - c.ahead, 3), c.fires)
            << "right, ahead " << c.ahead;
    }
}

TEST_F(HelicopterTest, ChecksTwiceASecondAndShootsBurstsAtTheEnemyAhead) {
    HelicopterScript& h = helicopter("left", {0, 2, 0});
    // Holds it at x 0, so the distance to the enemy stays exactly 1 and the window does not move
    // during the run.
    h.speed = 0;
    gm->RightTarget = &enemyAt(1);
    run(0.45);
    EXPECT_TRUE(logged("fire").empty()) << "the first check comes at 0.5 s";
    run(0.1);
    ASSERT_EQ(logged("fire").size(), 1u);
    EXPECT_GT(h.gun->GetComponent<GunScript>()->count, 0);
    EXPECT_FLOAT_EQ(h.diff, 1);
    EXPECT_EQ(h.tag(), "left") << "the body takes its root's side";
    // An enemy below it is not fired at.
    gm->RightTarget = &enemyAt(0.5f);
    // Time for about four more checks, all of which find the enemy 0.5 ahead, nearer than 0.75.
    // The burst already running adds no further fire event, as one is logged for a burst and not
    // for a shot.
    run(2);
    EXPECT_EQ(logged("fire").size(), 1u);
}

TEST_F(HelicopterTest, TheEnemysHelicopterFliesLeftAndAimsItsGunDownTheOtherWay) {
    HelicopterScript& h = helicopter("right", {20, 2, 0});
    // An enemy machine needs both steps before it starts: the scale turns its looks round and
    // ReverseDrive its direction of flight.
    h.gameObject().parent()->transform().setLocalScale({-1, 1, 1});
    h.ReverseDrive();
    GameObject* root = h.gameObject().parent();
    run(1);
    EXPECT_NEAR(root->transform().position().x, 16, 0.05) << "4 a second towards -x";
    // Unmirrored, a gun at -30 degrees points along about (0.87, -0.5). Mirrored, x must change
    // its sign and y must not.
    const Vec3 aim = h.gun->transform().right();
    EXPECT_LT(aim.x, 0);
    EXPECT_LT(aim.y, 0) << "down and ahead, as the player's gun";
    EXPECT_EQ(playsOf("Sounds/AllSounds/sndhelicopter"), 1);
}

TEST_F(HelicopterTest, TheBodyGoesAfterTwentyFiveSecondsAndTakesItsEmptyRootAlong) {
    HelicopterScript& h = helicopter("left", {0, 2, 0});
    // Refs turn empty when their object is destroyed, so they can still be tested afterwards, when
    // h itself must no longer be used.
    Ref<GameObject> body = &h.gameObject();
    Ref<GameObject> root = h.gameObject().parent();
    run(24.9);
    EXPECT_TRUE(body);
    // Crosses 25 s, from 24.9 to 25.1. The root has to go as well, or an empty unit still tagged
    // with its side would stay in the world.
    run(0.2);
    EXPECT_FALSE(body);
    EXPECT_FALSE(root);
}

}  // namespace
}  // namespace tv::test
