// The small displays of progression: the level bar widget, the flag dimmer, the level markers,
// the scrolling button list and the menus' rank display.
#include "progression/ExpBarFixture.h"
#include "progression/FillExpBarScript.h"
#include "progression/LevelBarScript.h"
#include "progression/Missions2Control.h"
#include "progression/MissionsCheckFlag.h"
#include "progression/RewardImagesScript.h"

#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UISystem.h"

namespace tv::test {
namespace {

using WidgetsTest = ExpBarFixture;

// The three views are attached before the first frame, so the bar already has them when it starts.
// The opening 1000 of 2000 is not set in this test, and the fill checked against it is the
// quotient, 0.5.
TEST_F(WidgetsTest, TheLevelBarFillsOverItsTimeAndWrapsAFullBar) {
    GameObject& go = node("LevelBar");
    LevelBarScript& bar = go.AddComponent<LevelBarScript>();
    bar.LevelBar = &node("Fill", &go).AddComponent<Image>();
    bar.LevelBarValue = &node("Value", &go).AddComponent<Text>();
    bar.ExpText = &node("Exp", &go).AddComponent<Text>();
    stepFrames(world(), 1);
    EXPECT_EQ(bar.LevelBarValue->text, "1000 / 2000");
    EXPECT_FLOAT_EQ(bar.LevelBar->fillAmount(), 0.5f);

    bar.UpdateBar(500);  // ExpValue 500: below the requirement, on top of what is shown
    // A quarter of a second must land between the old fill, 1000 / 2000, and the new one, 1500 /
    // 2000, which shows the bar gliding instead of jumping. The next 0.4 seconds bring the total
    // to 0.65, by when the fill must have arrived.
    stepSeconds(world(), 0.25);
    const float halfway = bar.LevelBar->fillAmount();
    EXPECT_GT(halfway, 0.5f);
    EXPECT_LT(halfway, 0.75f);
    stepSeconds(world(), 0.4);
    EXPECT_FLOAT_EQ(bar.LevelBar->fillAmount(), 0.75f);
    EXPECT_EQ(bar.LevelBarValue->text, "1500 / 2000");
    EXPECT_EQ(bar.ExpText->text, "1500");

    bar.UpdateBar(4100);  // ExpValue 4600: two full bars taken off, the bar starts from empty
    // 500 + 4100 makes 4600, and taking 2000 off twice leaves 600 in ExpValue. ExistingExp ends on
    // 4100, this call's amount counted from zero; going on from the 1500 shown before would have
    // given 5600.
    stepSeconds(world(), 0.6);
    EXPECT_EQ(bar.ExpValue, 600);
    EXPECT_EQ(bar.ExistingExp, 4100);
    EXPECT_EQ(bar.LevelBarValue->text, "4100 / 2000");
}

TEST_F(WidgetsTest, OnlyThePlayersOwnFlagIsDimmed) {
    // Stored once, ahead of the loop, so the setting has to outlive fresh() for the second country
    // too.
    SettingsStore::SetString("PlayerFlag", "Turkey");
    for (const char* country : {"Turkey", "Germany"}) {
        fresh();
        GameObject& go = node(country);
        Image& img = go.AddComponent<Image>();
        img.sprite = Sprites::load(std::string("Prefabs/flags_style1_small/") + country);
        // Red and green differ, so a script that overwrote the whole colour instead of its alpha
        // would be noticed.
        img.color = {1, 0.5f, 0.5f, 1};
        MissionsCheckFlag& check = go.AddComponent<MissionsCheckFlag>();
        stepFrames(world(), 1);
        EXPECT_FLOAT_EQ(img.color.a, std::string(country) == "Turkey" ? 0.4f : 1.0f) << country;
        EXPECT_FLOAT_EQ(img.color.g, 0.5f) << "the colour is kept";
        // Values outside 0 to 1 are clamped: 7 ends as fully opaque and -1 as fully transparent.
        check.SetImageTransparency(7);
        EXPECT_FLOAT_EQ(img.color.a, 1);
        check.SetImageTransparency(-1);
        EXPECT_FLOAT_EQ(img.color.a, 0);
    }
}

// Marker 9 stays grey when LastLevel is 9, yet marker 1 is green when LastLevel is 1. Neither a
// plain "less than" nor a plain "less or equal" meets both rows, so keep the two cases in mind
// when changing the comparison.
TEST_F(WidgetsTest, LevelMarkersBeyondTheProgressAreGrey) {
    struct Case {
        int last;
        bool reached1, reached5, reached9;
    } cases[] = {
        {1, true, false, false}, {6, true, true, false}, {9, true, true, false}, {201, true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.last);
        fresh();
        SettingsStore::SetInt("LastLevel", c.last);
        GameObject& root = node("Rewards");
        // The root stays inactive while the markers are built, because the script colours what it
        // finds when it wakes. Added to an active root, it could run before the row existed.
        root.SetActive(false);
        RewardImagesScript& s = root.AddComponent<RewardImagesScript>();
        Image* images[3] = {};
        const int levels[3] = {1, 5, 9};
        GameObject& row = node("Row", &root);
        for (int i = 0; i < 3; ++i) {
            // The level is carried by the marker's name, while the picture to colour sits on a
            // child of it.
            GameObject& marker = node(std::to_string(levels[i]), &row);
            images[i] = &node("Icon", &marker).AddComponent<Image>();
        }
        Image& label = node("Title", &row).AddComponent<Image>();  // not a number: left alone
        label.color = {0, 0, 1, 1};
        // Activation alone must do the colouring, since no frame is stepped before the checks.
        root.SetActive(true);
        EXPECT_EQ(images[0]->color, c.reached1 ? s.greenColor : s.grayColor);
        EXPECT_EQ(images[1]->color, c.reached5 ? s.greenColor : s.grayColor);
        EXPECT_EQ(images[2]->color, c.reached9 ? s.greenColor : s.grayColor);
        EXPECT_EQ(label.color, (Color{0, 0, 1, 1}));
    }
}

// Rank 0 is shown as rank 1 with rank 1's requirement of 1800. For rank 12 the text keeps the true
// number while the insignia is rank10, so text and picture are not chosen by the same number.
TEST_F(WidgetsTest, TheRankDisplayShowsTheStoredRankAndRepairsRankZero) {
    struct Case {
        int rank, exp;
        const char* rankText;
        const char* expText;
        const char* insignia;
    } cases[] = {{0, 0, "Rank 1", "0 / 1800", "rank1"},
                 {3, 2500, "Rank 3", "2500 / 5000", "rank3"},
                 {12, 100, "Rank 12", "100 / 72000", "rank10"}};
    for (const Case& c : cases) {
        fresh();
        SettingsStore::SetInt("PlayerRank", c.rank);
        SettingsStore::SetInt("PlayerExp", c.exp);
        GameObject& go = node("Rank");
        FillExpBarScript& s = go.AddComponent<FillExpBarScript>();
        s.TextExp = &node("TextExp", &go).AddComponent<Text>();
        s.TextPlayerRank = &node("TextPlayerRank", &go).AddComponent<Text>();
        s.ImageExp = &node("ImageExp", &go).AddComponent<Image>();
        s.ImageRank = &node("ImageRank", &go).AddComponent<Image>();
        stepFrames(world(), 1);
        EXPECT_EQ(s.TextPlayerRank->text, c.rankText);
        EXPECT_EQ(s.TextExp->text, c.expText);
        // Stops the test here if no insignia was found, because the next line reads through the
        // sprite.
        ASSERT_TRUE(s.ImageRank->sprite);
        EXPECT_EQ(s.ImageRank->sprite->name, c.insignia);
        // The repair must reach the store and not just the text: the case that wrote 0 has to read
        // back at least 1.
        EXPECT_GE(SettingsStore::GetInt("PlayerRank"), 1);
    }
}

TEST_F(WidgetsTest, ButtonsGrowAndBrightenNearTheMiddleOfTheView) {
    Screen::setSize(1920, 1080);
    UISystem::install(world());
    GameObject& canvas = node("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<RectTransform>().setStretch();
    GameObject& view = node("View", &canvas);
    RectTransform& viewRect = view.AddComponent<RectTransform>();
    // View and content have the same size, so a button's anchored x is also its distance from the
    // middle of the view.
    viewRect.sizeDelta = {1000, 200};
    ScrollRect& scroll = view.AddComponent<ScrollRect>();
    GameObject& content = node("Content", &view);
    RectTransform& contentRect = content.AddComponent<RectTransform>();
    contentRect.sizeDelta = {1000, 200};
    scroll.content = &contentRect;
    const float xs[] = {0, 100, 400};  // from the middle of the view
    RectTransform* rects[3] = {};
    for (int i = 0; i < 3; ++i) {
        GameObject& b = node("Button" + std::to_string(i), &content);
        rects[i] = &b.AddComponent<RectTransform>();
        rects[i]->anchoredPosition = {xs[i], 0};
        rects[i]->sizeDelta = {80, 80};
        b.AddComponent<Image>();
        b.AddComponent<Button>();
    }
    // Has a RectTransform but no Button, so it must not be collected; the list is expected to hold
    // 3 entries, not 4.
    node("NotAButton", &content).AddComponent<RectTransform>();
    GameObject& list = node("List", &canvas);
    Missions2Control& control = list.AddComponent<Missions2Control>();
    control.scrollRect = &scroll;
    control.content = &contentRect;
    stepFrames(world(), 3);
    ASSERT_EQ(control.buttons.size(), 3u);
    // The scale falls evenly from 1.2 in the middle to 1.0 at the fade distance of 200: at 100
    // half of the 0.2 is lost, giving 1.1. At 400 the button is past that distance and stays at
    // 1.0 instead of shrinking further.
    EXPECT_NEAR(rects[0]->gameObject().transform().localScale().x, 1.2f, 1e-3);
    EXPECT_NEAR(rects[1]->gameObject().transform().localScale().x, 1.1f, 1e-3);  // half the fade distance
    EXPECT_NEAR(rects[2]->gameObject().transform().localScale().x, 1.0f, 1e-3);
    // Brightness follows the same share: 0.85 is halfway between full, 1, and the dimmest value,
    // 0.7.
    EXPECT_NEAR(rects[1]->gameObject().GetComponent<Image>()->color.r, 0.85f, 1e-3);
    EXPECT_NEAR(rects[2]->gameObject().GetComponent<Image>()->color.r, 0.7f, 1e-3);
}

}  // namespace
}  // namespace tv::test
