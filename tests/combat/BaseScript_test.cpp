/*
 * Plays out what happens when units reach a base: who is held and how the queue grows, when the
 * flag changes hands and when the battle is won. A contact sets the flag's owner at once, while
 * the picture, the base's layer and the victory follow three seconds later, so several tests look
 * just before and just after that moment. Released stop points switch off for five seconds and
 * then come back. The fixture supplies the bases and the walkers, whose counters show the orders
 * they received.
 */
#include "combat/BaseScript.h"

#include "combat/BaseFixture.h"
#include "combat/FlagScript.h"
#include "combat/PlayStopScript.h"
#include "platform/render/Animator.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace tv::test {

// Registers the walker's orders under their names. It stands before the unnamed namespace because
// BaseTestUnit belongs to tv::test itself.
TV_REFLECT(BaseTestUnit) {
    r.field("speed", &BaseTestUnit::speed);
    r.op("StopOrder", &BaseTestUnit::StopOrder);
    r.op("MoveOrder", &BaseTestUnit::MoveOrder);
}

namespace {

using BaseScriptTest = BaseFixture;

TEST_F(BaseScriptTest, SoldiersOnHoldStopOneBehindTheOtherAndTheNoticeShows) {
    GameObject& b = base(0, kRight);
    auto& first = unit("soldier_type1(Clone)", "left", -8, 2, 0.6f);
    auto& second = unit("soldier_type2(Clone)", "left", -10, 2, 0.6f);
    // Too early for a contact: at speed 2 the first soldier has only come from -8 to about -7.8,
    // so the notice must still be hidden.
    seconds(0.1);
    EXPECT_FALSE(b.find("Canvas")->activeSelf());
    seconds(6);
    EXPECT_EQ(first.stops, 1);
    EXPECT_EQ(second.stops, 1);
    EXPECT_TRUE(b.find("Canvas")->activeSelf());
    // Each held soldier moves the stop point back by its own width.
    EXPECT_NEAR(b.find("stoppointleft")->transform().localPosition().x, -2.5f - 1.2f, 1e-4);
    // The stop point has gone back by 0.6 when the second soldier arrives, so it is halted one
    // width behind the first.
    EXPECT_NEAR(first.stoppedAt - second.stoppedAt, 0.6f, 0.1f);
    EXPECT_LT(first.transform().position().x, -2.0f);
}

TEST_F(BaseScriptTest, AVehiclePassesABaseOnHoldButStillTakesItsFlag) {
    GameObject& b = base(0, kRight);
    auto& car = unit("vehicle_type1(Clone)", "left", -6, 3, 2.4f);
    // The front of the car starts at -6 + 1.2 = -4.8 and reaches the stop point at -2.5 in under a
    // second. The picture is not due for three seconds after that, so only the owner has changed
    // by now.
    seconds(2);
    EXPECT_EQ(car.stops, 0);
    EXPECT_EQ(b.find("flag")->GetComponent<FlagScript>()->owner, "left");
    EXPECT_NEAR(b.find("stoppointleft")->transform().localPosition().x, -2.5f, 1e-4);
    EXPECT_FALSE(b.find("Canvas")->activeSelf());
    // The base's wall keeps it out until the flag is the player's; then it drives on through.
    seconds(5);
    EXPECT_EQ(picture(b), kLeft);
    EXPECT_EQ(b.layerName(), "baseblockleft");
    EXPECT_GT(car.transform().position().x, 3);
}

TEST_F(BaseScriptTest, TheFlagPictureAndLayerFollowTheOwnerThreeSecondsLater) {
    GameObject& b = base(0, kRight);
    unit("vehicle_type2(Clone)", "left", -3.4f, 2, 1);
    double touched = -1;
    // Stepping one frame at a time finds the contact to within a frame, so the 2.9 and 0.2 seconds
    // below fall on either side of the three. The cap of 200 frames, about 3.3 seconds, ends the
    // search if no contact comes.
    for (int i = 0; i < 200 && touched < 0; ++i) {
        world.step(1.0f / 60);
        if (b.find("flag")->GetComponent<FlagScript>()->owner == "left") touched = world.clock().time;
    }
    ASSERT_GE(touched, 0);
    seconds(2.9);
    EXPECT_EQ(picture(b), kRight);
    EXPECT_EQ(b.layerName(), "baseblockright");
    seconds(0.2);
    EXPECT_EQ(picture(b), kLeft);
    EXPECT_EQ(b.layerName(), "baseblockleft");

    const auto log = EventLog::lines();
    const auto has = [&](const char* what) {
        return std::any_of(log.begin(), log.end(),
                           [&](const std::string& l) { return l.find(what) != std::string::npos; });
    };
    EXPECT_TRUE(has(R"("event":"flag_owner")"));
    EXPECT_TRUE(has(R"("event":"flag_picture")"));
}

struct VictoryCase {
    const char* name;
    std::vector<const char*> others;  // pictures of the other bases
    bool gameOver;
};

TEST_F(BaseScriptTest, TakingTheLastFlagWinsThreeSecondsAfterTheContactAndMixedFlagsDoNot) {
    const VictoryCase cases[] = {
        {"every other flag is the player's", {kLeft, kLeft}, true},
        {"one flag is still the enemy's", {kLeft, kRight}, false},
        {"the only flag", {}, true},
    };
    for (const VictoryCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one world, so the levels, the game-over flag and the bases of the round
        // before are cleared first. A flag's parent is its base, and the step lets the removals
        // take effect before new bases go up.
        SettingsStore::SetInt("ActiveLevel", 3);
        SettingsStore::SetInt("LastLevel", 3);
        gm->gameOver = false;
        for (GameObject* f : world.FindGameObjectsWithTag("flag")) world.Destroy(f->parent());
        world.step(1.0f / 60);
        float x = 100;
        // The other bases stand at 140 and 180, far out of the car's reach.
        for (const char* p : c.others) base(x += 40, p);
        GameObject& b = base(0, kRight);
        auto& car = unit("vehicle_type3(Clone)", "left", -3.4f, 2, 1);
        // The car's front starts at -3.4 + 0.5 = -2.9 and has little way to go to the stop point.
        // At 2.9 seconds the delay since the contact cannot be over yet; at 3.5 it is.
        seconds(2.9);
        EXPECT_FALSE(gm->gameOver);
        seconds(0.6);
        EXPECT_EQ(gm->gameOver, c.gameOver);
        EXPECT_EQ(won(), c.gameOver);
        EXPECT_EQ(point(b, "stoppointleft").allLeft, c.gameOver);
        world.Destroy(&car.gameObject());
    }
}

// A new player has no country yet and flies "EmptyFlag", like the nameless enemy: the first flag
// taken must not count every other flag as the player's.
TEST_F(BaseScriptTest, WithTheSamePictureOnBothSidesTheOwnersDecideTheVictory) {
    SettingsStore::SetString("PlayerFlag", kRight);
    // The controller has already read the country in SetUp's step, so changing the store alone
    // would not reach it.
    gm->LeftFlag = kRight;
    ASSERT_EQ(gm->LeftFlag, gm->RightFlag);
    GameObject& first = base(0, kRight);
    GameObject& second = base(40, kRight);
    // Both flags look alike, so the owners are set by hand and are all that tells the sides apart.
    for (GameObject* b : {&first, &second}) b->find("flag")->GetComponent<FlagScript>()->owner = "right";
    auto& car = unit("vehicle_type1(Clone)", "left", -3.4f, 2, 1);
    seconds(3.5);
    EXPECT_EQ(first.find("flag")->GetComponent<FlagScript>()->owner, "left");
    EXPECT_FALSE(gm->gameOver) << "the other base is still the enemy's";
    world.Destroy(&car.gameObject());
    // Again 3.4 to the left of its base, 40 - 3.4 = 36.6, so the approach and the timing are those
    // of the first capture.
    unit("vehicle_type1(Clone)", "left", 36.6f, 2, 1);
    seconds(3.5);
    EXPECT_TRUE(gm->gameOver);
    EXPECT_TRUE(won());
}

TEST_F(BaseScriptTest, AStopPointThatSawMixedFlagsDeclaresVictoryOnceEveryFlagIsTaken) {
    GameObject& b = base(0, kRight);
    GameObject& other = base(40, kRight);
    unit("vehicle_type1(Clone)", "left", -3.4f, 2, 1);
    seconds(3.5);
    BaseScript& seen = point(b, "stoppointleft");
    EXPECT_FALSE(seen.allLeft) << "the other flag is still the enemy's";
    EXPECT_FALSE(gm->gameOver);
    // The other flag turns the player's behind its back; the stop point that saw mixed flags checks again.
    BaseScript::SetFlagPicture(other.find("flag"), kLeft);
    // Called directly, because a picture changed by hand brings no contact that would start the
    // check.
    seen.CheckVictory();
    EXPECT_TRUE(seen.allLeft);
    EXPECT_FALSE(seen.allRight);
    EXPECT_TRUE(gm->gameOver);
    EXPECT_TRUE(won());
}

TEST_F(BaseScriptTest, TakingAFlagThatAlreadyShowsOnesColoursDoesNothing) {
    GameObject& b = base(0, kLeft);
    b.find("flag")->GetComponent<FlagScript>()->owner = "left";
    auto* anim = b.find("flag")->GetComponent<Animator>();
    seconds(2);  // the raise of the spawn has ended
    ASSERT_FALSE(anim->isPlaying());
    unit("vehicle_type1(Clone)", "left", -3.4f, 2, 1);
    seconds(1);
    // After one second a capture would still have its delayed change pending. None is pending, the
    // flag's animation is still and the log has no change of owner.
    EXPECT_FALSE(point(b, "stoppointleft").IsInvoking("ChangeFlagLeft"));
    EXPECT_FALSE(anim->isPlaying());
    for (const std::string& l : EventLog::lines()) EXPECT_EQ(l.find("flag_owner"), std::string::npos) << l;
}

TEST_F(BaseScriptTest, EnemiesAreAlwaysHeldAndQueueToTheRight) {
    GameObject& b = base(0, kLeft);
    auto& soldier = unit("soldier_type1(Clone)", "right", 8, -2);
    auto& car = unit("vehicle_type1(Clone)", "right", 12, -2, 2.4f);
    seconds(4);
    EXPECT_EQ(soldier.stops, 1);
    EXPECT_EQ(car.stops, 0);
    BaseScript& right = point(b, "stoppointright");
    EXPECT_TRUE(right.rightTouched);
    // On the right the shift does not follow the unit's width: the point goes from 2.5 to 3.2,
    // though the soldier is 0.5 wide and the car 2.4.
    EXPECT_NEAR(b.find("stoppointright")->transform().localPosition().x, 2.5f + 2 * 0.35f, 1e-4);
    EXPECT_EQ(b.find("flag")->GetComponent<FlagScript>()->owner, "right");
    // A left unit at the right stop point is not the enemy's business.
    EXPECT_FALSE(point(b, "stoppointleft").rightTouched);
}

TEST_F(BaseScriptTest, AReleasedRightStopPointLetsEnemiesThroughForFiveSeconds) {
    GameObject& b = base(0, kLeft);
    auto& held = unit("soldier_type1(Clone)", "right", 4, -2);
    seconds(2);
    ASSERT_EQ(held.stops, 1);
    // Sent by name to the object, so RunSoldiers must also be registered under that name for this
    // to work.
    b.find("stoppointright")->SendMessage("RunSoldiers");
    EXPECT_EQ(held.moves, 1);
    EXPECT_FALSE(b.find("stoppointright")->activeSelf());
    // Created after the release. Three seconds at speed 2 are time enough to get from 6 to the
    // stop point's place at 2.5, and with the point switched off no order to stop comes.
    auto& late = unit("soldier_type2(Clone)", "right", 6, -2);
    seconds(3);
    EXPECT_EQ(late.stops, 0);
    // Now 5.2 seconds after the release: the point is active again, untouched and back at 2.5, so
    // the next queue starts from the beginning.
    seconds(2.2);
    EXPECT_TRUE(b.find("stoppointright")->activeSelf());
    EXPECT_FALSE(point(b, "stoppointright").rightTouched);
    EXPECT_NEAR(b.find("stoppointright")->transform().localPosition().x, 2.5f, 1e-4);
}

TEST_F(BaseScriptTest, ReleaseSendsOnOnlyThisSidesInfantryWithinTenUnits) {
    GameObject& b = base(0, kRight);
    // 9.5 and -11 lie on either side of the ten-unit limit, and the first shows that soldiers
    // beyond the base are sent on too. The vehicle at -5 and the enemy at 5 are well within reach
    // but get no order.
    struct Case {
        const char* name;
        const char* side;
        float x;
        int moves;
    } cases[] = {
        {"soldier_type1(Clone)", "left", -6, 1},  {"soldier_type2(Clone)", "left", 9.5f, 1},
        {"soldier_type3(Clone)", "left", -11, 0}, {"vehicle_type1(Clone)", "left", -5, 0},
        {"soldier_type4(Clone)", "right", 5, 0},
    };
    std::vector<BaseTestUnit*> units;
    // Speed 0 keeps the units where they were put, so the distances in the table still hold when
    // the release comes.
    for (const Case& c : cases) units.push_back(&unit(c.name, c.side, c.x, 0));
    world.step(1.0f / 60);
    point(b, "stoppointleft").RunSoldiers();
    for (size_t i = 0; i < units.size(); ++i) EXPECT_EQ(units[i]->moves, cases[i].moves) << cases[i].name;
    EXPECT_FALSE(b.find("stoppointleft")->activeSelf());
    EXPECT_FALSE(b.find("Canvas")->activeSelf());
    // Just past the five seconds for which the release switches the stop point off.
    seconds(5.1);
    EXPECT_TRUE(b.find("stoppointleft")->activeSelf());
}

}  // namespace
}  // namespace tv::test
