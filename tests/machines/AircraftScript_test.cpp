/*
 * Flies aircraft over a strike point and checks when the bombs fall, where they start and when the
 * aircraft leaves. Left aircraft aim at the point set by aimAt, right ones at the game manager's
 * LeftTarget. Both move at 4 units a second and begin their run 9 units before the target. The
 * tests advance the world with run and then read the logged bombs, the sounds played and the
 * camera record.
 */
#include "machines/AircraftScript.h"

#include "machines/StrikeTestWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace tv::test {
namespace {

class AircraftTest : public StrikeTest {
protected:
    // Sets three bombs half a second apart before any step runs, so a test can still change them
    // before the first frame.
    AircraftScript& aircraft(const std::string& name, const std::string& side, Vec3 at) {
        GameObject& a = world->CreateGameObject(name);
        a.setTag(side);
        a.transform().setPosition(at);
        auto& s = a.AddComponent<AircraftScript>();
        s.dropCount = 3;
        s.dropwaittime = 0.5f;
        return s;
    }
};

TEST_F(AircraftTest, TheRunStartsOnceWhenTheAircraftPassesNineBeforeTheTarget) {
    aimAt({20, 0});
    AircraftScript& a = aircraft("aircraft_type1(Clone)", "left", {0, 5, 0});
    // The run starts at x = 20 - 9 = 11, reached after 11 / 4 = 2.75 s. At 2.7 s the aircraft is
    // at 10.8, and 0.1 s later at 11.2.
    run(2.7);
    EXPECT_FALSE(a.isDropped);
    EXPECT_TRUE(logged("bomb").empty());
    run(0.1);
    EXPECT_TRUE(a.isDropped) << "past x = 20 - 9 at 4 a second";
    // The third bomb is due about a second after the first, so three more seconds would also
    // reveal a second stick.
    run(3);
    const auto bombs = logged("bomb");
    ASSERT_EQ(bombs.size(), 3u) << "one stick only";
    EXPECT_NEAR(bombs[1]["t"].get<double>() - bombs[0]["t"].get<double>(), 0.5, 0.021);
    EXPECT_NEAR(bombs[0]["x"].get<double>(), 11, 0.15);
    EXPECT_NEAR(bombs[0]["y"].get<double>(), 4.5, 1e-3);
    EXPECT_EQ(bombs[0]["name"], "bomb_type3(Clone)");
    EXPECT_EQ(playsOf("Sounds/AllSounds/sndjet"), 1);
}

TEST_F(AircraftTest, ARightAircraftFliesLeftAndDropsRightBombsPushedLeft) {
    GameObject& front = world->CreateGameObject("soldier_type1(Clone)");
    front.transform().setPosition({10, -2, 0});
    gm->LeftTarget = &front;
    AircraftScript& a = aircraft("aircraft_type4(Clone)", "right", {40, 5, 0});
    a.transform().setLocalScale({-1, 1, 1});
    a.ReverseDrive();
    // From 40 down to 10 + 9 = 19 takes 21 / 4 = 5.25 s, so the run has only just begun at 5.3 s.
    run(5.3);
    EXPECT_NEAR(a.transform().position().x, 40 - 4 * 5.3, 0.1);
    const auto bombs = logged("bomb");
    ASSERT_FALSE(bombs.empty());
    EXPECT_NEAR(bombs[0]["x"].get<double>(), 19, 0.1) << "run from 10 + 9";
    GameObject* bomb = world->Find("bomb_type3b(Clone)");
    ASSERT_NE(bomb, nullptr);
    EXPECT_EQ(bomb->layerName(), "bombright");
    EXPECT_LT(bomb->GetComponent<Rigidbody2D>()->velocity().x, 0);
    EXPECT_EQ(playsOf("Sounds/AllSounds/sndairplane"), 1);
}

TEST_F(AircraftTest, NoBombsWithADropCountOfZeroAndThePlayersAircraftGoesWithARadioCall) {
    aimAt({5, 0});
    // The aircraft starts at 0, already past 5 - 9 = -4, so its run begins at once. With no bombs
    // to drop, isDropped still turns true.
    AircraftScript& a = aircraft("aircraft_type2(Clone)", "left", {0, 5, 0});
    a.dropCount = 0;
    // The reference reads as empty once the object is destroyed. The component itself must not be
    // touched after that, so isDropped is checked before the ten seconds are up.
    Ref<GameObject> self = &a.gameObject();
    run(9.9);
    EXPECT_TRUE(a.isDropped);
    EXPECT_TRUE(logged("bomb").empty());
    EXPECT_TRUE(self);
    run(0.2);
    EXPECT_FALSE(self) << "gone 10 s (times the time scale) after it came";
    EXPECT_EQ(playsOf("Sounds/RadioSounds/radiosound1"), 1);
    EXPECT_EQ(StrikeCamera::record().stops, 1);
}

}  // namespace
}  // namespace tv::test
