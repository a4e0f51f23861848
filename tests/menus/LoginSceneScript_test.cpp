// The main menu as the player gets it: the first-start country chooser, the profile, the reset and
// the tutorial over the menu's buttons.
#include "menus/LoginSceneScript.h"
#include "menus/TutorialScript.h"

#include "MenuSceneFixture.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Toggle.h"
#include "services/OfflineMode.h"

namespace tv {
namespace {

// Both prefixes end in a slash so that a child's path can be appended directly.
const std::string kProfile = "Canvas/PanelProfile/Window/";
const std::string kChooser = "Canvas/PanelChooseCountry/Window/";

// Runs the real menu scene against the settings store. A test first writes the settings it needs,
// then opens the scene, then clicks by path and reads back both the store and the screen.
class LoginTest : public test::MenuSceneTest {
protected:
    // The settings must be in place before this call, because the scene takes its panels, texts
    // and tutorial step from them as it starts.
    void open() { load("LoginScene"); }
    // A player who chose a country before: no first-start chooser.
    void returning(int step) {
        // The first-run settings come first so that the flag and step written below are the ones
        // that stand.
        firstRun();
        SettingsStore::SetString("PlayerFlag", "Turkey");
        SettingsStore::SetInt("TutorialStep", step);
    }
    // Opens the name editor and fills the field without saving, so the caller decides what happens
    // next. The profile panel must be open already.
    void typeName(const std::string& name) {
        click(kProfile + "ButtonPlayerName");
        InputField* f = at(kProfile + "ImgEditName/InputFieldName").GetComponent<InputField>();
        f->setText(name);
    }
};

TEST_F(LoginTest, AFirstStartAsksForTheCountryAndNamesThePlayerPlayer) {
    firstRun();
    // The name from the first run is read before the scene opens, to show that the menu displays
    // it unchanged until a country is chosen.
    const std::string drawn = SettingsStore::GetString("PlayerName");
    open();
    ASSERT_TRUE(shown("Canvas/PanelChooseCountry"));
    EXPECT_EQ(SettingsStore::GetInt("TutorialStep"), 1) << "the chooser opening is the tutorial's first step";
    EXPECT_TRUE(shown(kChooser + "TutorialObject1"));
    EXPECT_FALSE(shown(kChooser + "TutorialObject2"));
    EXPECT_EQ(textAt("Canvas/ButtonProfile/TextProfileName"), drawn);
    EXPECT_EQ(textAt("Canvas/ButtonProfile/TextPlayerCountry"), "") << "no country chosen, none named";

    Dropdown* d = at(kChooser + "DropdownChoose").GetComponent<Dropdown>();
    ASSERT_GT(d->options.size(), 100u);
    // No flag yet, but the list shows its first country: the picture beside it is that country's.
    const Image* picture = at(kChooser + "ImageCountry").GetComponent<Image>();
    ASSERT_TRUE(picture && picture->sprite);
    EXPECT_EQ(picture->sprite->name, d->options[size_t(d->value())].text);
    // The options keep the stored spelling with an underscore. -1 marks a country not found, and
    // the assertion after the loop stops the test before it could be used as an index.
    int samoa = -1;
    for (size_t i = 0; i < d->options.size(); ++i) {
        if (d->options[i].text == "American_Samoa") samoa = int(i);
    }
    ASSERT_GE(samoa, 0);
    // Changing the value is enough to store the flag and the name and to move the hint on. The
    // button pressed further down only closes the chooser.
    d->setValue(samoa);
    EXPECT_EQ(SettingsStore::GetString("PlayerFlag"), "American_Samoa");
    ASSERT_TRUE(d->captionText);
    EXPECT_EQ(d->captionText->text, "American Samoa") << "the list names countries as a player writes them";
    EXPECT_EQ(SettingsStore::GetString("PlayerName"), "Player");
    EXPECT_FALSE(shown(kChooser + "TutorialObject1"));
    EXPECT_TRUE(shown(kChooser + "TutorialObject2"));
    click(kChooser + "ButtonChooseDone");
    EXPECT_FALSE(shown("Canvas/PanelChooseCountry"));
    EXPECT_EQ(SettingsStore::GetString("PlayerFlag"), "American_Samoa");
    // The main screen and the profile's name field show the new name and country at once, the
    // country as a player writes it.
    EXPECT_EQ(textAt("Canvas/ButtonProfile/TextProfileName"), "Player");
    EXPECT_EQ(textAt("Canvas/ButtonProfile/TextPlayerCountry"), "American Samoa");
    EXPECT_EQ(textAt("Canvas/PanelProfile/Window/ImgEditName/InputFieldName/Text"), "Player");

    // The second load finds a stored flag, which is what keeps the chooser closed.
    load("LoginScene");
    EXPECT_FALSE(shown("Canvas/PanelChooseCountry")) << "asked once";
}

TEST_F(LoginTest, SavingANameStoresItAndAnEmptyNameKeepsTheOldOneAndTheEditorOpen) {
    // Step 7 lies beyond the menu's tutorial, so no hint is up and no button is locked.
    returning(7);
    SettingsStore::SetString("PlayerName", "Rommel");
    open();
    click("Canvas/ButtonProfile");
    ASSERT_TRUE(shown("Canvas/PanelProfile"));
    // The empty name is saved first, while the old one is stored, so a save that went through
    // would show as a lost name.
    typeName("");
    click(kProfile + "ImgEditName/ButtonSaveName");
    EXPECT_EQ(SettingsStore::GetString("PlayerName"), "Rommel");
    EXPECT_TRUE(shown(kProfile + "ImgEditName"));

    // The editor is still open from the refused save, and the same steps work again from there.
    typeName("Zhukov");
    click(kProfile + "ImgEditName/ButtonSaveName");
    EXPECT_EQ(SettingsStore::GetString("PlayerName"), "Zhukov");
    EXPECT_FALSE(shown(kProfile + "ImgEditName"));
    // The name is on two screens, the profile and the main menu behind it, and one save has to
    // refresh both.
    EXPECT_EQ(textAt(kProfile + "TextProfileName"), "Zhukov");
    EXPECT_EQ(textAt("Canvas/ButtonProfile/TextProfileName"), "Zhukov");
}

TEST_F(LoginTest, SavingACountryStoresTheChosenOptionAndShowsItsFlag) {
    returning(7);
    open();
    click("Canvas/ButtonProfile");
    click(kProfile + "ButtonPlayerCountry");
    Dropdown* d = at(kProfile + "ImgEditCountry/DropdownCountry").GetComponent<Dropdown>();
    // The list opens on the stored country, so saving without a new choice would keep it.
    EXPECT_EQ(d->options[size_t(d->value())].text, "Turkey");
    // Index 0 is expected to differ from the stored country, as otherwise the save would have
    // nothing to change.
    d->setValue(0);
    click(kProfile + "ImgEditCountry/ButtonSaveCountry");
    EXPECT_EQ(SettingsStore::GetString("PlayerFlag"), d->options[0].text);
    EXPECT_FALSE(shown(kProfile + "ImgEditCountry"));
    Image* flag = at("Canvas/ButtonProfile/ImageFlagMain").GetComponent<Image>();
    ASSERT_TRUE(flag->sprite);
    // The picture's path is built from the option's stored text, so the options must be spelled
    // like the flag resources.
    EXPECT_EQ(flag->sprite->resourcePath, "Prefabs/flags_style1_small/" + d->options[0].text);
}

TEST_F(LoginTest, AStoredCountryOutsideTheListLeavesTheChooserAtItsFirstOption) {
    returning(7);
    // This replaces the valid country that returning stored, and so reaches the case of a name not
    // in the list.
    SettingsStore::SetString("PlayerFlag", "Atlantis");
    open();
    EXPECT_EQ(at(kProfile + "ImgEditCountry/DropdownCountry").GetComponent<Dropdown>()->value(), 0);
}

TEST_F(LoginTest, AResetStartsTheGameAgainFromAFirstStart) {
    returning(7);
    // Each value differs from what the reset should leave, as rank 6 against 1 or CameraOff 0
    // against 1, so a key the reset missed is noticed. TutorialStep is already 7 from above.
    for (auto [key, value] : {std::pair{"PlayerRank", 6},
                              {"LastLevel", 40},
                              {"ActiveLevel", 38},
                              {"Soldier_Type2", 1},
                              {"PlayerExp", 900},
                              {"CameraOff", 0}}) {
        SettingsStore::SetInt(key, value);
    }
    SettingsStore::SetString("Slot1", "Soldier_Type2");
    open();
    click("Canvas/ButtonSettings");
    click("Canvas/PanelSettings/Window/ButtonReset");
    ASSERT_TRUE(shown("Canvas/PanelReset"));
    EXPECT_FALSE(shown("Canvas/PanelSettings"));
    click("Canvas/PanelReset/Window/ButtonResetYes");
    // The change of scene takes effect in a step of the world, so the active scene is read after
    // one.
    world.step(1.0f / 60);
    for (auto [key, value] : {std::pair{"PlayerRank", 1},
                              {"LastLevel", 1},
                              {"ActiveLevel", 1},
                              {"CameraOff", 1},
                              {"Soldier_Type2", 0},
                              {"PlayerExp", 0},
                              {"TutorialStep", 0}}) {
        EXPECT_EQ(SettingsStore::GetInt(key), value) << key;
    }
    EXPECT_EQ(SettingsStore::GetString("Slot1"), "");
    // EmptyFlag stands for no country chosen, which is what brings the chooser back at the next
    // start.
    EXPECT_EQ(SettingsStore::GetString("PlayerFlag"), "EmptyFlag");
    // Only the beginning is compared, since the rest of a newly drawn name is not fixed.
    EXPECT_TRUE(SettingsStore::GetString("PlayerName").starts_with("Player"));
    EXPECT_EQ(SettingsStore::GetString("VersionNo"), GameSettings::VersionNo);
    EXPECT_EQ(world.activeSceneName(), "LoadingScene");
}

TEST_F(LoginTest, TheResetCanBeCancelled) {
    returning(7);
    // A value other than the reset's 1 serves as the witness that nothing was erased.
    SettingsStore::SetInt("LastLevel", 40);
    open();
    click("Canvas/ButtonSettings");
    click("Canvas/PanelSettings/Window/ButtonReset");
    click("Canvas/PanelReset/Window/ButtonResetNo");
    EXPECT_FALSE(shown("Canvas/PanelReset"));
    EXPECT_EQ(SettingsStore::GetInt("LastLevel"), 40);
}

TEST_F(LoginTest, TheSettingsSwitchPlayingOfflineAndShowTheStoredChoice) {
    for (const int stored : {0, 1}) {
        SCOPED_TRACE(stored);
        // Each round gets a new store, so the choice saved in the first cannot leak into the
        // second.
        SettingsStore::openInMemory();
        returning(7);
        SettingsStore::SetInt("OfflineMode", stored);
        open();
        click("Canvas/ButtonSettings");
        const Toggle* toggle = at("Canvas/PanelSettings/Window/ToggleOffline").GetComponent<Toggle>();
        ASSERT_NE(toggle, nullptr);
        EXPECT_EQ(toggle->isOn(), stored == 1);
        EXPECT_EQ(SettingsStore::GetInt("OfflineMode"), stored) << "showing it changes nothing";
        // The first click turns the stored choice round, 0 to 1 or 1 to 0, and the second turns it
        // back. Both directions are thus tried in each round.
        click("Canvas/PanelSettings/Window/ToggleOffline");
        EXPECT_EQ(SettingsStore::GetInt("OfflineMode"), 1 - stored);
        EXPECT_EQ(OfflineMode::on(), stored == 0) << "the next loading scene skips the connection check";
        click("Canvas/PanelSettings/Window/ToggleOffline");
        EXPECT_EQ(SettingsStore::GetInt("OfflineMode"), stored);
        EXPECT_TRUE(toggle->isOn() == (stored == 1));
    }
}

// Each press closes one layer: first the name editor, then the profile, and with nothing left open
// the third changes no scene.
TEST_F(LoginTest, EscapeClosesTheTopmostPanelFirst) {
    returning(7);
    open();
    click("Canvas/ButtonProfile");
    click(kProfile + "ButtonPlayerName");
    key(Key::Escape);
    EXPECT_FALSE(shown(kProfile + "ImgEditName"));
    EXPECT_TRUE(shown("Canvas/PanelProfile"));
    key(Key::Escape);
    EXPECT_FALSE(shown("Canvas/PanelProfile"));
    key(Key::Escape);
    EXPECT_EQ(world.activeSceneName(), "LoginScene") << "the main menu is where back ends";
}

TEST_F(LoginTest, TheKeyboardReachesTheMenuButtonsAndPressesThem) {
    returning(7);
    open();
    world.step(1.0f / 60);
    // Tab walks the controls a pointer could press, top row first; Return presses one.
    std::vector<std::string> seen;
    // The limit of 12 keeps the loop from running forever if the button is never reached. The
    // assertion after it then fails and prints how many controls were seen.
    for (int i = 0; i < 12; ++i) {
        key(Key::Tab);
        GameObject* now = EventSystem::current()->currentSelectedGameObject();
        ASSERT_NE(now, nullptr);
        seen.push_back(now->name());
        if (now->name() == "ButtonTroops") break;
    }
    ASSERT_EQ(seen.back(), "ButtonTroops") << seen.size();
    EXPECT_EQ(seen.front(), "ButtonProfile");
    key(Key::Return);
    // Pressing the button only asks for the new scene, and this step lets it become active.
    world.step(1.0f / 60);
    EXPECT_EQ(world.activeSceneName(), "TroopsScene");
}

TEST_F(LoginTest, BehindAnOpenPanelTheKeyboardReachesOnlyThePanel) {
    returning(7);
    open();
    click("Canvas/ButtonProfile");
    // Eight presses give the selection the chance to leave the panel, and it is checked after each
    // one.
    for (int i = 0; i < 8; ++i) {
        key(Key::Tab);
        GameObject* now = EventSystem::current()->currentSelectedGameObject();
        ASSERT_NE(now, nullptr);
        bool inPanel = false;
        // The walk starts at the selected object itself and climbs to the root, so a control at
        // any depth in the panel counts.
        for (GameObject* p = now; p; p = p->parent()) inPanel = inPanel || p->name() == "PanelProfile";
        EXPECT_TRUE(inPanel) << now->name();
    }
}

// Which buttons each step lets the player press, and which hint it shows.
TEST_F(LoginTest, EachTutorialStepShowsItsHintAndAllowsItsButtons) {
    // A null hint means that no hint shows. The menu opens up one button at a time: troops at step
    // 3, the team at 4, the missions at 5. The country and close buttons are locked at steps 0 and
    // 1 and free in all the later rows.
    struct Case {
        int step;
        const char* hint;
        bool troops, team, missions, country, close;
    } cases[] = {
        {0, "TotorialTextProfile", false, false, false, false, false},
        {1, "TotorialTextEditName", false, false, false, false, false},
        {3, "TotorialTextEditTroops", true, false, false, true, true},
        {4, "TotorialTextEditTeam", true, true, false, true, true},
        {5, "TotorialTextReady", true, true, true, true, true},
        {6, nullptr, true, true, true, true, true},
        {9, nullptr, true, true, true, true, true},
    };
    // The list has every hint named in the table and also TotorialTextEditCountry, which no row
    // expects, so it must stay hidden in all of them.
    const char* hints[] = {"TotorialTextProfile",    "TotorialTextEditName", "TotorialTextEditCountry",
                           "TotorialTextEditTroops", "TotorialTextEditTeam", "TotorialTextReady"};
    for (const Case& c : cases) {
        SCOPED_TRACE("step " + std::to_string(c.step));
        SettingsStore::openInMemory();
        returning(c.step);
        open();
        for (const char* h : hints) {
            // The null test has to come first, because a std::string must not be built from a null
            // pointer.
            const bool on = c.hint && std::string(c.hint) == h;
            EXPECT_EQ(at(std::string("Canvas/Hints/") + h).activeSelf(), on) << h;
        }
        EXPECT_EQ(interactable("Canvas/Menu/ButtonTroops"), c.troops);
        EXPECT_EQ(interactable("Canvas/Menu/ButtonTeam"), c.team);
        EXPECT_EQ(interactable("Canvas/Menu/ButtonMissions"), c.missions);
        EXPECT_TRUE(interactable("Canvas/ButtonProfile"));
        auto* tutorial = world.FindWithTag("TutorialObject")->GetComponent<TutorialScript>();
        // The profile is closed here, so its buttons are reached through the tutorial's own fields
        // and not by a click.
        EXPECT_TRUE(tutorial->buttonPlayerName->GetComponent<Button>()->interactable());
        EXPECT_EQ(tutorial->buttonPlayerCountry->GetComponent<Button>()->interactable(), c.country);
        EXPECT_EQ(tutorial->buttonCloseProfile->GetComponent<Button>()->interactable(), c.close);
    }
}

TEST_F(LoginTest, TheTutorialAdvancesOnlyOnTheButtonOfItsStep) {
    returning(0);
    open();
    auto* tutorial = world.FindWithTag("TutorialObject")->GetComponent<TutorialScript>();
    // The name of a later step's button is passed in directly, since the editor cannot be reached
    // by clicks yet.
    tutorial->ButonaTiklandi("ButtonSaveName");
    EXPECT_EQ(SettingsStore::GetInt("TutorialStep"), 0);
    click("Canvas/ButtonProfile");
    EXPECT_EQ(SettingsStore::GetInt("TutorialStep"), 1);
    EXPECT_TRUE(shown("Canvas/Hints/TotorialTextEditName"));
    // The button of the step just finished is reported again, and it must not count twice.
    tutorial->ButonaTiklandi("ButtonProfile");
    EXPECT_EQ(SettingsStore::GetInt("TutorialStep"), 1);
    typeName("Patton");
    click(kProfile + "ImgEditName/ButtonSaveName");
    EXPECT_EQ(SettingsStore::GetInt("TutorialStep"), 2);
    EXPECT_TRUE(interactable(kProfile + "ButtonPlayerCountry"));
    click(kProfile + "ButtonPlayerCountry");
    // No other country is picked. Saving is what completes the step, even with the selection left
    // as it was.
    click(kProfile + "ImgEditCountry/ButtonSaveCountry");
    EXPECT_EQ(SettingsStore::GetInt("TutorialStep"), 3);
    EXPECT_TRUE(interactable(kProfile + "ButtonCloseProfile"));
    // The step is already 3 before the profile closes, so this close only uncovers the menu with
    // its next hint.
    click(kProfile + "ButtonCloseProfile");
    EXPECT_TRUE(shown("Canvas/Hints/TotorialTextEditTroops"));
    EXPECT_TRUE(interactable("Canvas/Menu/ButtonTroops"));
}

TEST_F(LoginTest, ClosingTheProfileAtStepOneSkipsTheNameStep) {
    returning(1);
    open();
    click("Canvas/ButtonProfile");
    key(Key::Escape);  // the close button is not offered yet; the back key still closes
    EXPECT_FALSE(shown("Canvas/PanelProfile"));
    // The step goes from 1 straight to 3, so the country step is passed over together with the
    // name step. Otherwise the hints would point into a closed panel.
    EXPECT_EQ(SettingsStore::GetInt("TutorialStep"), 3);
    EXPECT_TRUE(shown("Canvas/Hints/TotorialTextEditTroops"));
}

TEST_F(LoginTest, OpeningTheMissionsAtStepFiveFinishesTheMenuTutorial) {
    returning(5);
    open();
    click("Canvas/Menu/ButtonMissions");
    // The step lets the missions scene start, and that start is needed for the second change of
    // the stored value.
    world.step(1.0f / 60);
    // The menu stores 6; the missions scene, on starting, shows its own hint and stores 7.
    EXPECT_EQ(world.activeSceneName(), "MissionsScene");
    EXPECT_EQ(SettingsStore::GetInt("TutorialStep"), 7);
}

TEST_F(LoginTest, TheNewTroopBadgeShowsOnlyWhileATroopIsNew) {
    for (int flag : {0, 1}) {
        // The new store drops the flag of the round before, and the badge is set before the menu
        // opens because it is read from the store.
        SettingsStore::openInMemory();
        returning(7);
        SettingsStore::SetInt("NewItem", flag);
        open();
        EXPECT_EQ(shown("Canvas/Menu/ButtonTroops/CheckNew"), flag == 1);
    }
}

}  // namespace
}  // namespace tv
