/*
 * Tests the transport helicopter in two separate parts: the script that places it behind the
 * enemy's front and drops six squads, and the flight that brings it in, lands it and takes it
 * away. The fixture adds a two-piece map and a unit factory to the strike world. The drops are
 * followed through the event log, where unload gives their timing and spawn gives each squad's
 * name and place, while the flight is checked by the helicopter's position.
 */
#include "machines/Helicopter5Script.h"

#include "machines/StrikeTestWorld.h"
#include "machines/TransportFlight.h"
#include "production/CreateManagerScript.h"

#include <cmath>

namespace tv::test {
namespace {

class TransportTest : public StrikeTest {
protected:
    void SetUp() override {
        StrikeTest::SetUp();
        for (auto [tag, x] : {std::pair{"firstmap", 0.0f}, std::pair{"lastmap", 80.0f}}) {
            GameObject& piece = world->CreateGameObject(std::string(tag) + "piece");
            piece.setTag(tag);
            piece.transform().setPosition({x, -2.6f, 0});
            world->CreateGameObject("basepref", &piece);
        }
        GameObject& f = world->CreateGameObject("CreateManager");
        f.setTag("CreateManager");
        factory = &f.AddComponent<CreateManagerScript>();
        // Starts the factory with both map pieces and their bases already in place.
        world->step(0.01f);
    }
    CreateManagerScript* factory = nullptr;
};

TEST_F(TransportTest, SixSquadsFromSevenSecondsAtOffsetsFromWhereTheHelicopterIsAtEachDrop) {
    GameObject& front = world->CreateGameObject("soldier_type1(Clone)");
    front.transform().setPosition({50, -2.6f, 0});
    // A left helicopter takes its place from the right side's front: 50 - 38 = 12, whatever x it
    // was created at.
    gm->RightTarget = &front;
    GameObject& h = world->CreateGameObject("helicopter_type5(Clone)");
    h.setTag("left");
    h.transform().setPosition({-15, 9, 0});
    h.AddComponent<Helicopter5Script>();
    run(0.02);
    EXPECT_FLOAT_EQ(h.transform().position().x, 12) << "38 behind the enemy's front";
    EXPECT_FLOAT_EQ(h.transform().position().y, 9);
    // Brings the time to 6.97 s, just before the first drop at 7 s. The next 0.1 s passes it.
    run(6.95);
    EXPECT_TRUE(logged("unload").empty());
    run(0.1);
    ASSERT_EQ(logged("unload").size(), 1u);
    // The helicopter moves on between drops; each squad is measured from where it is then.
    h.transform().setPosition({20, 9, 0});
    run(0.66);
    ASSERT_EQ(logged("unload").size(), 2u);
    run(3);
    EXPECT_EQ(logged("unload").size(), 6u);
    // Where each squad entered (the soldiers walk off at once); a squad of one here.
    std::vector<std::pair<std::string, float>> squads;
    for (const auto& e : logged("spawn")) {
        squads.emplace_back(e["name"].get<std::string>(), e["x"].get<float>());
        EXPECT_NEAR(e["y"].get<double>(), -2.6, 1e-3) << "on its base's height, not the helicopter's";
    }
    ASSERT_EQ(squads.size(), 6u);
    EXPECT_EQ(squads[0].first, "soldier_type4(Clone)");
    // The first, second and fourth squads lie 0.6, 1.2 and 2.4 behind the helicopter, but the
    // sixth lies 3 behind, not 3.6, so the offset is not simply 0.6 times the squad's number.
    EXPECT_NEAR(squads[0].second, 12 - 0.6f, 1e-3);
    EXPECT_NEAR(squads[1].second, 20 - 1.2f, 1e-3) << "measured from its new place";
    EXPECT_NEAR(squads[3].second, 20 - 2.4f, 1e-3);
    EXPECT_EQ(squads[4].first, "soldier_type3(Clone)");
    EXPECT_EQ(squads[5].first, "soldier_type6(Clone)");
    EXPECT_NEAR(squads[5].second, 20 - 3, 1e-3);
    EXPECT_GE(StrikeCamera::record().resets, 1);
}

TEST_F(TransportTest, ItsFlightComesInLandsOnTheGroundAndLeavesAhead) {
    GameObject& h = world->CreateGameObject("helicopter_type5(Clone)");
    h.setTag("left");
    h.transform().setPosition({10, 9.3f, 0});
    // Added without the dropping script, which would move the helicopter to a place behind the
    // enemy's front. Here the x it was created at, 10, is where it must land.
    auto& flight = h.AddComponent<TransportFlight>();
    run(0.02);
    // The flight first sets it back by approach. The 0.5 leaves room for the way flown in the
    // first two frames.
    EXPECT_LT(h.transform().position().x, 10 - flight.approach + 0.5f) << "in from behind";
    run(flight.landAt);
    EXPECT_NEAR(h.transform().position().x, 10, 1e-3);
    // The map pieces stand at -2.6, and clearance is the height of the helicopter's origin above
    // them when landed.
    EXPECT_NEAR(h.transform().position().y, -2.6f + flight.clearance, 1e-3);
    // Times and heights are read from the flight itself, so the test holds when they are tuned.
    // Three seconds after leaving it must be ahead of its landing place and more than 3 higher.
    run(flight.leaveAt - flight.landAt);
    run(3);
    EXPECT_GT(h.transform().position().x, 10);
    EXPECT_GT(h.transform().position().y, -2.6f + flight.clearance + 3);
}

}  // namespace
}  // namespace tv::test
