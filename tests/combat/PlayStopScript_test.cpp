#include "combat/PlayStopScript.h"

#include "combat/BaseFixture.h"
#include "combat/FlagScript.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

namespace tv::test {
namespace {

using PlayStopScriptTest = BaseFixture;

TEST_F(PlayStopScriptTest, HoldShowsTheStopIconAndGoReleasesAtOnceAndEveryFiveSeconds) {
    GameObject& b = base(0, kRight);
    GameObject* buttonObject = b.find("Canvas 2/ButtonPlayStop");
    auto& control = *buttonObject->GetComponent<PlayStopScript>();
    auto& held = unit("soldier_type1(Clone)", "left", -5, 2);
    seconds(2.5);
    ASSERT_EQ(held.stops, 1);
    EXPECT_EQ(buttonObject->GetComponent<Image>()->sprite->name, "stopicon");
    EXPECT_EQ(control.baseObject.get(), b.find("stoppointleft"));
    seconds(5);
    EXPECT_EQ(held.moves, 0);  // on hold the repeat does nothing

    buttonObject->GetComponent<Button>()->Press();
    EXPECT_TRUE(control.isOpen);
    EXPECT_EQ(buttonObject->GetComponent<Image>()->sprite->name, "moveicon2");
    EXPECT_EQ(held.moves, 1);
    // Held again by nothing (the stop point is away for five seconds), it is sent on at every repeat.
    held.stopped = true;
    seconds(5.2);
    EXPECT_GE(held.moves, 2);

    buttonObject->GetComponent<Button>()->Press();
    EXPECT_FALSE(control.isOpen);
    EXPECT_EQ(buttonObject->GetComponent<Image>()->sprite->name, "stopicon");
    const int moves = held.moves;
    seconds(10);
    EXPECT_EQ(held.moves, moves);
}

TEST_F(PlayStopScriptTest, ABaseSetToGoInTheSceneSendsThePlayersInfantryOnAndStillFallsToIt) {
    GameObject& b = base(0, kRight, true);
    auto& soldier = unit("soldier_type1(Clone)", "left", -5, 2);
    // Released at once, the stop point is away while the soldier walks up to the enemy's wall;
    // when it is back the soldier stands inside it and takes the flag without being held.
    seconds(4);
    EXPECT_EQ(b.find("flag")->GetComponent<FlagScript>()->owner, "null");
    EXPECT_LT(soldier.transform().position().x, 0);
    seconds(12);
    EXPECT_EQ(soldier.stops, 0);
    EXPECT_EQ(b.find("flag")->GetComponent<FlagScript>()->owner, "left");
    EXPECT_EQ(picture(b), kLeft);
    EXPECT_GT(soldier.transform().position().x, 1);
}

}  // namespace
}  // namespace tv::test
