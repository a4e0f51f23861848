// The troops menu as the player gets it: which troops a campaign has opened, taking one, and the
// walk through the nine groups.
#include "menus/TroopsMenu.h"
#include "menus/ItemButtonScript.h"

#include "MenuSceneFixture.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/ui/Text.h"

#include <set>

namespace tv {
namespace {

using Status = ItemButtonScript::ButtonStatus;

// Drives TroopsMenu both by clicks and by its public fields and methods. What a card offers
// follows from LastLevel and the ownership keys, so these are stored before open().
class TroopsMenuTest : public test::MenuSceneTest {
protected:
    // Loads the scene anew on each call. Tests that loop over cases must fetch the menu and its
    // buttons again after it, as earlier references belong to the scene before.
    TroopsMenu& open() {
        load("TroopsScene");
        TroopsMenu* menu = world.FindObjectOfType<TroopsMenu>();
        if (!menu) throw std::runtime_error("no TroopsMenu in TroopsScene");
        return *menu;
    }
    // The troop's button, its group's panel shown as the arrows would show it (a hidden panel's
    // buttons are prepared when it is first shown).
    ItemButtonScript& item(const std::string& name) {
        // The search includes inactive objects, because the buttons of groups not on view sit in
        // hidden panels.
        for (ItemButtonScript* b : world.FindObjectsOfType<ItemButtonScript>(true)) {
            if (b->itemName != name) continue;
            // The panel stays active afterwards, so several groups can be active after a few
            // calls. Tests that check which panel is shown therefore do not use this helper.
            b->gameObject().parent()->SetActive(true);
            return *b;
        }
        throw std::runtime_error("no troop button for " + name);
    }
    std::string group(int g) { return "Canvas/Board/Panels/ImageChooseItem" + std::to_string(g); }
};

TEST_F(TroopsMenuTest, TheCampaignOpensATroopOnceItsMissionIsWon) {
    struct Case {
        // A mission counts as won when its number is below LastLevel. At 10, mission 9 is won and
        // mission 10 is not; Cannon_Type5, opened by mission 98, is therefore still locked at 98.
        int lastLevel;
        const char* item;
        Status expected;
    } cases[] = {
        {10, "Vehicle_Type1", Status::Unlocked},  // mission 9 won
        {10, "Vehicle_Type2", Status::Locked},    // mission 10 not yet
        {10, "Soldier_Type1", Status::Unlocked},
        {1, "Soldier_Type2", Status::Unlocked},  // the tutorial's troop, always
        {1, "Soldier_Type3", Status::Locked},
        {200, "Cannon_Type5", Status::Unlocked},  // mission 98
        {98, "Cannon_Type5", Status::Locked},
        {201, "Ballistics_Type5", Status::Unlocked},
        {201, "Drone_Type1", Status::Locked},  // no mission opens the drone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " at LastLevel " + std::to_string(c.lastLevel));
        // Every case gets an empty store, so no ownership or level from the case before can open a
        // troop.
        SettingsStore::openInMemory();
        SettingsStore::SetInt("LastLevel", c.lastLevel);
        open();
        EXPECT_EQ(item(c.item).status, c.expected);
    }
}

TEST_F(TroopsMenuTest, AnOwnedTroopIsOpenAndShowsTheApprovedMark) {
    SettingsStore::SetInt("LastLevel", 1);
    SettingsStore::SetInt("Tank_Type4", 1);
    // No mission opens the drone, so its Open status can only come from the ownership key, which
    // takes precedence over the campaign.
    SettingsStore::SetInt("Drone_Type1", 1);
    open();
    for (const char* name : {"Tank_Type4", "Drone_Type1"}) {
        SCOPED_TRACE(name);
        ItemButtonScript& b = item(name);
        EXPECT_EQ(b.status, Status::Open);
        // ImageLock is active for an owned troop too, where it carries the approved mark. Its
        // being active does not mean that the troop is locked; the status tells the two apart.
        EXPECT_TRUE(b.gameObject().find("ImageLock")->activeSelf());
        EXPECT_FALSE(b.gameObject().find("TextRank")->activeSelf());
    }
}

TEST_F(TroopsMenuTest, TakingTheGrenadierAtTutorialStepThreeAdvancesTheTutorial) {
    SettingsStore::SetInt("LastLevel", 1);
    SettingsStore::SetInt("TutorialStep", 3);
    SettingsStore::SetInt("NewItem", 1);
    TroopsMenu& menu = open();
    EXPECT_EQ(SettingsStore::GetInt("NewItem"), 0) << "opening the menu clears the new-troop mark";
    EXPECT_TRUE(shown("Canvas/TextTutorial"));
    EXPECT_FALSE(shown("Canvas/ItemTutorialBack"));

    // Selecting only fills the Selected area and the menu's fields. Nothing is stored until the
    // get button is pressed.
    click(group(1) + "/ButtonItem2");
    EXPECT_EQ(menu.buttonNo, 2);
    EXPECT_EQ(textAt("Canvas/Board/Selected/TextSelected"), "Grenadier");
    ASSERT_TRUE(shown("Canvas/Board/Selected/ButtonGet"));
    // Clears the count of what has sounded so far, so that the final check sees only the sound of
    // taking the troop.
    played("levelup");
    // One press stores the ownership, turns the card to Open, moves the tutorial from step 3 to 4
    // with its hints, and hides the get button so the troop cannot be taken twice.
    click("Canvas/Board/Selected/ButtonGet");
    EXPECT_EQ(SettingsStore::GetInt("Soldier_Type2"), 1);
    EXPECT_EQ(item("Soldier_Type2").status, Status::Open);
    EXPECT_EQ(SettingsStore::GetInt("TutorialStep"), 4);
    EXPECT_TRUE(shown("Canvas/ItemTutorialBack"));
    EXPECT_FALSE(shown("Canvas/TextTutorial")) << "the hint of the step done moves on";
    EXPECT_FALSE(shown("Canvas/Board/Selected/ButtonGet"));
    EXPECT_EQ(played("levelup"), 1);
}

// What the cards and the selection read: a name for every troop, not its stored key, and no
// mission that does not exist.
TEST_F(TroopsMenuTest, EveryTroopIsNamedAndNoCardNamesMissionZero) {
    SettingsStore::SetInt("LastLevel", 1);
    TroopsMenu& menu = open();
    // Collects the displayed names. An insert that fails means two cards share a name, which the
    // player could not tell apart.
    std::set<std::string> names;
    for (int g = 1; g <= 9; ++g) {
        for (int b = 1; b <= 5; ++b) {
            // The fields are set along with the call so that the menu's own position agrees with
            // the selected card.
            menu.groupNo = g;
            menu.buttonNo = b;
            menu.SelectButton(g, b);
            const ItemButtonScript* button =
                menu.selectedButton ? menu.selectedButton->gameObject().GetComponent<ItemButtonScript>()
                                    : nullptr;
            ASSERT_NE(button, nullptr);
            // Nine groups of five give 45 places. With 41 named troops expected at the end, four
            // places are empty and are skipped here.
            if (button->itemName.empty()) continue;  // an empty place of a small group
            SCOPED_TRACE(button->itemName);
            const std::string name = textAt("Canvas/Board/Selected/TextSelected");
            // A name equal to the item name, or one holding an underscore, would mean the stored
            // key had reached the player.
            EXPECT_NE(name, button->itemName);
            EXPECT_EQ(name.find('_'), std::string::npos);
            EXPECT_TRUE(names.insert(name).second) << name << " names two troops";
            const std::string rank = button->gameObject().find("TextRank")->GetComponent<Text>()->text;
            // "Mission " is eight characters long, so substr(8) is the number: "Mission 9" gives 9
            // and passes, "Mission 0" fails. The prefix is tested first, so std::stoi is not run
            // on "Available" or "Locked".
            EXPECT_TRUE(rank == "Available" || rank == "Locked" ||
                        (rank.starts_with("Mission ") && std::stoi(rank.substr(8)) >= 1))
                << rank;
        }
    }
    EXPECT_EQ(names.size(), 41u) << "every troop of the menu but the sixth soldier, which has no card";

    ItemButtonScript& first = item("Soldier_Type1");
    EXPECT_EQ(first.gameObject().find("TextRank")->GetComponent<Text>()->text, "Available");
    EXPECT_EQ(first.status, Status::Unlocked);
    // The loop left the selection on the last place of group 9, so the first soldier is selected
    // again before the get button is pressed.
    menu.groupNo = 1;
    menu.buttonNo = 1;
    menu.SelectButton(1, 1);
    click("Canvas/Board/Selected/ButtonGet");
    EXPECT_EQ(SettingsStore::GetInt("Soldier_Type1"), 1);
    EXPECT_EQ(first.status, Status::Open) << "the label is read again when the troop is taken";
}

TEST_F(TroopsMenuTest, ALockedTroopCannotBeTaken) {
    SettingsStore::SetInt("LastLevel", 1);
    open();
    click(group(1) + "/ButtonItem3");
    // Neither the direct nor the rewarded way of taking a troop is offered while it is locked.
    EXPECT_FALSE(shown("Canvas/Board/Selected/ButtonGet"));
    EXPECT_FALSE(shown("Canvas/Board/Selected/ButtonGetRewarded"));
}

TEST_F(TroopsMenuTest, NextAndPreviousWrapAroundTheNineGroups) {
    TroopsMenu& menu = open();
    menu.SelectButton(9, 5);
    // GoNext and GoPrevious move on from these two fields, so the test sets them to the last place
    // itself. Next then wraps to group 1, button 1, and previous goes back to group 9, button 5.
    menu.groupNo = 9;
    menu.buttonNo = 5;
    menu.GoNext();
    EXPECT_EQ(menu.groupNo, 1);
    EXPECT_EQ(menu.buttonNo, 1);
    EXPECT_TRUE(shown(group(1)));
    menu.GoPrevious();
    EXPECT_EQ(menu.groupNo, 9);
    EXPECT_EQ(menu.buttonNo, 5);
    EXPECT_TRUE(shown(group(9)));
    EXPECT_FALSE(shown(group(1)));
    // Six presses from group 1, button 1 reach group 2, button 2.
    menu.groupNo = 1;
    menu.buttonNo = 1;
    // Four presses reach button 5 of the first group, the fifth moves on to group 2, button 1, and
    // the sixth to button 2.
    for (int i = 0; i < 6; ++i) menu.GoNext();
    EXPECT_EQ(menu.groupNo, 2);
    EXPECT_EQ(menu.buttonNo, 2);
}

TEST_F(TroopsMenuTest, TheDroneIsTakenByRatingNeverWithTheGetButtons) {
    Device::setHeadless(true);
    // Empties the record of device actions, so the count of one below can only come from the rate
    // button.
    Device::clearRecorded();
    // Even at this level no mission opens the drone, so the missing get buttons are not a matter
    // of campaign progress alone: the drone has its own button.
    SettingsStore::SetInt("LastLevel", 201);
    TroopsMenu& menu = open();
    menu.groupNo = 9;
    menu.buttonNo = 1;
    menu.SelectButton(9, 1);
    EXPECT_FALSE(shown("Canvas/Board/Selected/ButtonGet"));
    EXPECT_FALSE(shown("Canvas/Board/Selected/ButtonGetRewarded"));
    ASSERT_TRUE(shown("Canvas/Board/Selected/ButtonRate"));
    // The press grants the drone right away and stores that the player has rated; the one device
    // action recorded is the opening of the rating page.
    click("Canvas/Board/Selected/ButtonRate");
    EXPECT_EQ(SettingsStore::GetInt("Drone_Type1"), 1);
    EXPECT_FALSE(shown("Canvas/Board/Selected/ButtonRate"));
    // The rating itself goes through the services' share-and-rate actions.
    EXPECT_EQ(SettingsStore::GetInt("Rated"), 1);
    ASSERT_EQ(Device::recorded().size(), 1u);
    EXPECT_EQ(Device::recorded()[0].what, "open");
    Device::clearRecorded();
    menu.SelectButton(9, 1);
    EXPECT_FALSE(shown("Canvas/Board/Selected/ButtonRate")) << "an owned drone is not offered again";
    // The rate button belongs to the drone's place alone, so selecting another troop has to hide
    // it.
    menu.SelectButton(1, 1);
    EXPECT_FALSE(shown("Canvas/Board/Selected/ButtonRate"));
}

TEST_F(TroopsMenuTest, WithRewardsOnEveryTroopButTheFirstIsTakenThroughTheReward) {
    SettingsStore::SetInt("LastLevel", 201);
    SettingsStore::SetInt("useRewardedGetItem", 1);
    TroopsMenu& menu = open();
    // The menu opens on the first soldier, which keeps the plain get button even with rewards on.
    // GoNext moves to the second soldier, where the rewarded button takes its place.
    EXPECT_TRUE(shown("Canvas/Board/Selected/ButtonGet"));
    EXPECT_FALSE(shown("Canvas/Board/Selected/ButtonGetRewarded"));
    menu.GoNext();
    EXPECT_FALSE(shown("Canvas/Board/Selected/ButtonGet"));
    ASSERT_TRUE(shown("Canvas/Board/Selected/ButtonGetRewarded"));
    click("Canvas/Board/Selected/ButtonGetRewarded");
    EXPECT_EQ(SettingsStore::GetInt("Soldier_Type2"), 1);
    // RewardType marks a claim that is waiting. It must be back at 0 after the grant, so that a
    // later reward does not hand out this claim again.
    EXPECT_EQ(SettingsStore::GetInt("RewardType"), 0) << "the claim is settled";
}

// The rewarded claim is the reward hook's to grant; without a handler in the scene it is granted at once.
TEST_F(TroopsMenuTest, TheRewardedClaimIsGrantedByTheRewardHook) {
    SettingsStore::SetInt("LastLevel", 201);
    SettingsStore::SetInt("useRewardedGetItem", 1);
    for (const bool withHandler : {true, false}) {
        SCOPED_TRACE(withHandler ? "with the reward manager" : "without one");
        // Both rounds share one store, so the ownership granted in the first is taken back;
        // otherwise the second would find the troop already owned.
        SettingsStore::SetInt("Soldier_Type2", 0);
        TroopsMenu& menu = open();
        if (!withHandler) {
            GameObject* manager = world.FindWithTag("AdsManager");
            ASSERT_NE(manager, nullptr) << "the scene brings its reward manager";
            // The manager is switched off first and the step lets its destruction finish, so that
            // it can no longer answer the claim when the button is pressed.
            manager->SetActive(false);
            world.Destroy(manager);
            world.step(1.0f / 60);
        }
        // Capturing starts after the scene is set up, so the log check concerns only the claim.
        log::Capture logs;
        menu.GoNext();
        click("Canvas/Board/Selected/ButtonGetRewarded");
        EXPECT_EQ(SettingsStore::GetInt("Soldier_Type2"), 1);
        EXPECT_EQ(SettingsStore::GetInt("RewardType"), 0);
        // Both paths leave the same values in the store. Only this log line, written when the
        // manager handles the reward, shows which path was taken.
        EXPECT_EQ(logs.contains("Rewarded odul alindi"), withHandler);
    }
}

// The arrows walk the panels; a tap on a troop of the panel walked to selects that troop, not the
// troop of the same place in the group selected before.
TEST_F(TroopsMenuTest, ATapAfterTheArrowsSelectsInThePanelShown) {
    SettingsStore::SetInt("LastLevel", 201);
    TroopsMenu& menu = open();
    // The menu opens on panel 1, so two presses show panel 3 while the selection stays in group 1.
    // The tap below must therefore set both the group and the button.
    click("Canvas/Board/ButtonPanelRight");
    click("Canvas/Board/ButtonPanelRight");
    EXPECT_TRUE(shown(group(3)));
    EXPECT_EQ(menu.groupNo, 1) << "the arrows leave the selection";
    click(group(3) + "/ButtonItem4");
    EXPECT_EQ(menu.groupNo, 3);
    EXPECT_EQ(menu.buttonNo, 4);
    EXPECT_TRUE(shown(group(3)));
    EXPECT_EQ(textAt("Canvas/Board/Selected/TextSelected"), "Heavy Howitzer");
}

TEST_F(TroopsMenuTest, AMissionTextThatIsNoNumberLeavesTheButtonAsItIs) {
    open();
    ItemButtonScript& b = item("Panzer_Type3");
    // item() has shown the panel already, so this is the status after the button's normal
    // preparation.
    const Status before = b.status;
    b.gameObject().find("TextRank")->GetComponent<Text>()->text = "Mission three";
    log::Capture capture;
    // Preparing again reads the changed text. Text that does not parse as a mission number must be
    // caught and logged with the troop's name, leaving the status untouched.
    b.PrepareButton();
    EXPECT_EQ(b.status, before);
    const auto lines = capture.lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const log::Line& l) {
        return l.message.starts_with(
            "ItemButtonScript - Prepare Button Hatası: 'Mission three' of Panzer_Type3");
    }));
}

TEST_F(TroopsMenuTest, EscapeGoesBackToWhereThePlayerCameFrom) {
    for (const char* last : {"", "MissionsScene"}) {
        SCOPED_TRACE(std::string("LastScene '") + last + "'");
        SettingsStore::SetString("LastScene", last);
        open();
        key(Key::Escape);
        world.step(1.0f / 60);
        // With no scene name stored the menu falls back to LoginScene; otherwise Escape leads to
        // the stored scene.
        EXPECT_EQ(world.activeSceneName(), *last ? last : "LoginScene");
    }
}

}  // namespace
}  // namespace tv
