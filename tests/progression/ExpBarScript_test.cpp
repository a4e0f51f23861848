/*
 * Drives the result panel's level bar through claims, the double reward and continue, and compares
 * what it shows with what gets stored. build() leaves a panel at rest, UpdateBar() starts the
 * fill, and stepping the world moves it until start turns false. The rank is stored as soon as it
 * is reached, the experience only by Continue(), so the two are checked at different moments. Time
 * passes only by stepping the world, which lets the tests pin speeds and delays closely.
 */
#include "progression/ExpBarFixture.h"

#include "settings/GameSettings.h"

#include <algorithm>
#include <cmath>

namespace tv::test {
namespace {

using ExpBarTest = ExpBarFixture;

// Each rank-up takes the rank's requirement off the sum: 1500 + 2700 = 4200, less 1800 leaves 2400
// at rank 2. Meeting the requirement exactly already ranks up and leaves 0. From rank 10, 49000 +
// 2000 = 51000, less 50000 leaves 1000 at rank 11.
TEST_F(ExpBarTest, AClaimFillsTheBarRanksUpAndCarriesTheSurplus) {
    struct Case {
        const char* what;
        int rank, exp;
        float earned;
        int rankAfter;
        float barAfter;
        const char* textAfter;
    } cases[] = {
        {"below the requirement", 1, 0, 900, 1, 900, "900 / 1800"},
        {"exactly on the requirement", 1, 1300, 500, 2, 0, "0 / 2500"},
        {"one rank with surplus", 1, 1500, 2700, 2, 2400, "2400 / 2500"},
        {"several ranks in one claim", 1, 0, 1800 + 2500 + 1000, 3, 1000, "1000 / 5000"},
        {"exactly two full ranks", 1, 0, 1800 + 2500, 3, 0, "0 / 5000"},
        {"from rank 10 into the ranks beyond the table", 10, 49000, 2000, 11, 1000, "1000 / 66000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        ExpBarScript& bar = build(c.rank, c.exp, c.earned);
        bar.UpdateBar(true);
        settle();
        EXPECT_EQ(SettingsStore::GetInt("PlayerRank"), c.rankAfter);
        EXPECT_FLOAT_EQ(bar.existingExp, c.barAfter);
        EXPECT_EQ(bar.ExpBarText->text, c.textAfter);
        EXPECT_EQ(bar.RankText->text, "Rank " + std::to_string(c.rankAfter));
        ASSERT_TRUE(bar.RankImage->sprite);
        // The rank pictures end at 10, so rank 11 and above keep showing "rank10" while the text
        // goes on counting.
        EXPECT_EQ(bar.RankImage->sprite->name, "rank" + std::to_string(std::min(c.rankAfter, 10)));
        EXPECT_NEAR(bar.ExpBar->fillAmount(), c.barAfter / float(GameSettings::GetMaxExp()), 1e-6);
        // The claim ends on the continue button; the rank is stored at once, the experience on continue.
        EXPECT_FALSE(bar.btnClaim->activeSelf());
        EXPECT_TRUE(bar.btnContinue->activeSelf());
        EXPECT_EQ(SettingsStore::GetInt("PlayerExp"), c.exp);
        // The sound plays once per rank gained, so a claim over two ranks is heard twice and one
        // below the requirement not at all.
        EXPECT_EQ(played("Sounds/levelup"), c.rankAfter - c.rank);
        bar.Continue();
        EXPECT_EQ(SettingsStore::GetInt("PlayerExp"), int(c.barAfter));
    }
}

// The first stretch sets the speed: 300 points in two seconds is 150 a second, and it isn't worked
// out again after the rank-up. The whole fill therefore takes 2 + 16 = 18 seconds, and the last
// checks fall at about 17.6 and 18.6.
TEST_F(ExpBarTest, EveryStretchRunsAtTheSpeedOfTheFirstWhichTakesTwoSeconds) {
    ExpBarScript& bar = build(1, 1500, 2700);  // 300 to the top, 2400 after the rank-up
    bar.UpdateBar(true);
    EXPECT_FLOAT_EQ(bar.fillSpeed, 150);
    stepSeconds(world(), 1.9);
    EXPECT_EQ(SettingsStore::GetInt("PlayerRank"), 1) << "not yet at the top after 1.9 s";
    stepSeconds(world(), 0.2);
    EXPECT_EQ(SettingsStore::GetInt("PlayerRank"), 2);
    // 2400 more at 150 a second: 16 s.
    stepSeconds(world(), 15.5);
    EXPECT_TRUE(bar.start);
    EXPECT_FALSE(bar.btnContinue->activeSelf());
    stepSeconds(world(), 1);
    EXPECT_FALSE(bar.start);
    EXPECT_TRUE(bar.btnContinue->activeSelf());
}

// Claim and double reward each count once, in either order, for 600 points apiece. Even 1200 stays
// below the 1800 of rank 1, so no rank-up disturbs the sums. Continue appears only when a claim
// was among the presses.
TEST_F(ExpBarTest, ASecondClaimAddsNothingAndTheDoubleRewardAddsOnceMore) {
    struct Case {
        const char* what;
        std::vector<bool> presses;  // true: claim, false: the reward hook's double reward
        float expected;
        bool continueShown;
    } cases[] = {
        {"claim twice", {true, true}, 600, true},
        {"claim then double", {true, false}, 1200, true},
        {"double then claim", {false, true}, 1200, true},
        {"double alone waits for the claim", {false}, 600, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        ExpBarScript& bar = build(1, 0, 600);
        for (bool claim : c.presses) {
            bar.UpdateBar(claim);
            stepSeconds(world(), 0.5);  // the second press comes while the bar still moves
        }
        settle();
        EXPECT_FLOAT_EQ(bar.existingExp, c.expected);
        EXPECT_EQ(bar.btnContinue->activeSelf(), c.continueShown);
        // The double button stays visible only if no press in the case was a double reward.
        EXPECT_EQ(bar.btnDoubleExp->activeSelf(),
                  std::find(c.presses.begin(), c.presses.end(), false) == c.presses.end());
    }
}

TEST_F(ExpBarTest, ContinueWhileTheBarMovesKeepsWhatItReachedTruncated) {
    ExpBarScript& bar = build(1, 1500, 2700);
    bar.UpdateBar(true);
    stepSeconds(world(), 2.5);  // past the rank-up, on the way to 2400
    ASSERT_TRUE(bar.start);
    // Just below a whole number, so that truncating gives 2399 where rounding would store 2400.
    bar.existingExp = 2399.9f;
    bar.Continue();
    EXPECT_EQ(SettingsStore::GetInt("PlayerExp"), 2399);
    EXPECT_TRUE(bar.imgFadeOut->activeSelf());
    // The bar stops: no rank-up it had not reached yet may come after the experience was stored.
    bar.existingExp = 100;
    // Together with the 100 above, this leftover would show up as a changed experience or another
    // rank if the second press stored anything or the bar ran on.
    bar.kalan = 5000;
    bar.Continue();  // a second press during the fade
    EXPECT_EQ(SettingsStore::GetInt("PlayerExp"), 2399);
    stepSeconds(world(), 1.3);
    EXPECT_TRUE(scenes.loaded.empty()) << "the missions come 1.4 s after continue";
    stepSeconds(world(), 0.2);
    ASSERT_EQ(scenes.loaded.size(), 1u);
    EXPECT_EQ(scenes.loaded[0], "MissionsScene");
    EXPECT_EQ(SettingsStore::GetInt("PlayerRank"), 2);
    EXPECT_EQ(SettingsStore::GetInt("PlayerExp"), 2399);
    stepSeconds(world(), 2);  // (the bar went with its scene)
    EXPECT_EQ(scenes.loaded.size(), 1u) << "the second continue left nothing more";
}

// With nothing earned, build() alone already swaps the buttons, without any UpdateBar() call.
// Continue then stores the old 700 unchanged.
TEST_F(ExpBarTest, ABattleWithoutExperienceGoesStraightToContinue) {
    ExpBarScript& bar = build(2, 700, 0);
    EXPECT_FALSE(bar.btnClaim->activeSelf());
    EXPECT_FALSE(bar.btnDoubleExp->activeSelf());
    EXPECT_TRUE(bar.btnContinue->activeSelf());
    bar.Continue();
    EXPECT_EQ(SettingsStore::GetInt("PlayerExp"), 700);
}

// Halves go to the even neighbour: 2.5 shows 2 and 3.5 shows 4, whereas rounding halves up would
// show 3 for the first.
TEST_F(ExpBarTest, WholeNumbersWhileMovingRoundHalvesToEven) {
    ExpBarScript& bar = build(1, 0, 10);
    bar.UpdateBar(true);
    struct Case {
        float shown;
        const char* text;
    } cases[] = {{2.5f, "2 / 1800"}, {3.5f, "4 / 1800"}, {2.4f, "2 / 1800"}, {7.6f, "8 / 1800"}};
    for (const Case& c : cases) {
        bar.existingExp = c.shown;
        // The target lies above every shown value, so the bar never counts as arrived and keeps
        // writing its moving text.
        bar.targetExp = 10;
        bar.start = true;
        bar.fillSpeed = 0;  // stands still this frame
        world().step(1.0f / 60);
        EXPECT_EQ(bar.ExpBarText->text, c.text) << c.shown;
    }
}

// Goes through the global reward hook instead of calling UpdateBar(false), so the link to the
// panel is tested too: 400 + 400 = 800, still below rank 1's 1800.
TEST_F(ExpBarTest, TheRewardHookOnTheResultPanelAddsTheBattlesExperienceAgain) {
    ExpBarScript& bar = build(1, 0, 400);
    bar.UpdateBar(true);
    GameSettings::ShowRewardedAds();
    settle();
    EXPECT_FLOAT_EQ(bar.existingExp, 800);
    EXPECT_FALSE(bar.btnDoubleExp->activeSelf());
}

}  // namespace
}  // namespace tv::test
