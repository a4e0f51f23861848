// The sandbox as the player gets it: composing the enemy's army, the map and the enemy country.
#include "menus/SandboxManager.h"
#include "menus/TroopNames.h"

#include "MenuSceneFixture.h"
#include "platform/ui/Dropdown.h"

namespace tv {
namespace {

// Plays the sandbox through its buttons and dropdown and compares three views of each choice: the
// manager's fields, the texts on the screen and the stored settings. A test writes the settings it
// needs before open(), because the manager reads them while the scene starts. Changes to the army,
// map and country are saved at once, while the enemy's name is checked only after the forward
// button. The army here has eleven types, one more than there are slots.
const char* const kArmy[] = {"Soldier_Type1",  "Soldier_Type3",    "Vehicle_Type2", "Cannon_Type1",
                             "Panzer_Type4",   "Tank_Type1",       "Tank_Type5",    "Helicopter_Type2",
                             "Aircraft_Type3", "Ballistics_Type1", "Drone_Type1"};

class SandboxTest : public test::MenuSceneTest {
protected:
    // The manager belongs to the loaded scene, so call this again after leaving it. An assertion
    // inside load() only returns from load(), so the throw is what stops the test when the scene
    // did not come up.
    SandboxManager& open() {
        load("SandboxScene");
        auto* s = world.FindObjectOfType<SandboxManager>();
        if (!s) throw std::runtime_error("no SandboxManager in SandboxScene");
        return *s;
    }
    void add(const std::string& item) {
        click("Canvas/Content/Troops/ButtonItems/Entry" + item + "/ButtonAdd");
    }
    // Slots are numbered from 1 but the result from 0: element 0 is EnemySlot1 and element 9 is
    // EnemySlot10.
    std::vector<std::string> enemySlots() {
        std::vector<std::string> out;
        for (int i = 1; i <= 10; ++i)
            out.push_back(SettingsStore::GetString("EnemySlot" + std::to_string(i)));
        return out;
    }
};

TEST_F(SandboxTest, TheEleventhAddAndASecondOfOneTypeDoNothing) {
    SandboxManager& s = open();
    add("Tank_Type1");
    add("Tank_Type1");
    EXPECT_EQ(s.itemList, std::vector<std::string>{"Tank_Type1"});
    EXPECT_FALSE(interactable("Canvas/Content/Troops/ButtonItems/EntryTank_Type1/ButtonAdd"));
    // Tank_Type1 comes up again and is ignored, the nine other types up to Ballistics_Type1 fill
    // the army to ten, and Drone_Type1 finds no room.
    for (const char* item : kArmy) add(item);
    const std::vector<std::string> ten(std::begin(kArmy), std::begin(kArmy) + 10);
    std::vector<std::string> expected{"Tank_Type1"};
    for (const std::string& i : ten) {
        // Tank_Type1 was added first, so it leads the expected list and is skipped at its place in
        // the array.
        if (i != "Tank_Type1" && expected.size() < 10) expected.push_back(i);
    }
    EXPECT_EQ(s.itemList, expected);
    EXPECT_EQ(enemySlots(), expected);
    EXPECT_EQ(textAt("Canvas/Content/ButtonSlots/Button10/TextType"), expected[9]);
    EXPECT_EQ(textAt("Canvas/Content/ButtonSlots/Button10/TextName"), menus::troopName(expected[9]));
    // Guards the line above, which would also hold if troopName merely returned its argument.
    EXPECT_NE(textAt("Canvas/Content/ButtonSlots/Button10/TextName"), expected[9]);
    EXPECT_TRUE(shown("Canvas/Content/ButtonSlots/Button10/ButtonRemove"));

    // Removing Tank_Type1 moves Soldier_Type1 into slot 1 and leaves slot 10 empty.
    click("Canvas/Content/ButtonSlots/Button1/ButtonRemove");
    EXPECT_EQ(enemySlots()[0], expected[1]) << "the army closes up";
    EXPECT_EQ(enemySlots()[9], "");
    EXPECT_FALSE(shown("Canvas/Content/ButtonSlots/Button10/ButtonRemove"));
}

// The stored index runs from 0 to 19, while the label and MissionNo are one higher. Right from 19
// gives index 0, Map1 and mission 1; left from there gives 19 and mission 20.
TEST_F(SandboxTest, TheMapsWrapAtBothEnds) {
    SettingsStore::SetInt("VSMapNo", 19);
    SandboxManager& s = open();
    EXPECT_EQ(textAt("Canvas/Content/Choices/TextMap"), "Map20");
    click("Canvas/Content/Choices/ButtonMapRight");
    EXPECT_EQ(textAt("Canvas/Content/Choices/TextMap"), "Map1");
    EXPECT_EQ(SettingsStore::GetInt("VSMapNo"), 0);
    EXPECT_EQ(SettingsStore::GetInt("MissionNo"), 1);
    click("Canvas/Content/Choices/ButtonMapLeft");
    EXPECT_EQ(s.mapNo, 19);
    EXPECT_EQ(SettingsStore::GetInt("MissionNo"), 20);
    Image* map = at("Canvas/Content/Choices/ImageMap").GetComponent<Image>();
    ASSERT_TRUE(map->sprite);
    EXPECT_EQ(map->sprite->resourcePath, "Images/Missions/SelectedMissions/mission20");
}

TEST_F(SandboxTest, AStoredMapOutsideTheListShowsTheFirstMap) {
    SettingsStore::SetInt("VSMapNo", 57);
    open();
    EXPECT_EQ(textAt("Canvas/Content/Choices/TextMap"), "Map1");
}

TEST_F(SandboxTest, StartingWithAnEmptyArmyStoresTenEmptySlots) {
    SettingsStore::SetString("EnemySlot4", "Tank_Type2");  // from a sandbox left before
    SandboxManager& s = open();
    // Gaps close on loading: the troop stored in slot 4 becomes the first in the list, so its
    // remove button is the one on Button1.
    EXPECT_EQ(s.itemList, std::vector<std::string>{"Tank_Type2"});
    click("Canvas/Content/ButtonSlots/Button1/ButtonRemove");
    click("Canvas/ButtonForward");
    for (int i = 1; i <= 10; ++i) {
        const std::string key = "EnemySlot" + std::to_string(i);
        // HasKey tells a slot stored as empty from one that was never written.
        EXPECT_TRUE(SettingsStore::HasKey(key)) << key;
        EXPECT_EQ(SettingsStore::GetString(key), "") << key;
    }
    EXPECT_EQ(SettingsStore::GetInt("VSMode"), 1);
}

// The list is alphabetical with the player's country left out. Without Albania, index 1 is
// Algeria; without Afghanistan, index 0 is Albania.
TEST_F(SandboxTest, TheEnemyCountryIsAnIndexIntoTheListWithoutThePlayersCountry) {
    SettingsStore::SetString("PlayerFlag", "Albania");
    SettingsStore::SetInt("EnemyFlagNo", 1);
    SandboxManager& s = open();
    ASSERT_TRUE(s.drpFlags);
    EXPECT_EQ(s.countryList.front(), "Afghanistan");
    EXPECT_EQ(s.countryList[1], "Algeria") << "the player's own country is not offered";
    EXPECT_EQ(s.drpFlags->value(), 1);
    // The new index is stored by the change itself and is still 0 when the scene is loaded again
    // below.
    s.drpFlags->setValue(0);
    click("Canvas/ButtonForward");
    EXPECT_EQ(SettingsStore::GetString("VSEnemy"), "Afghanistan");

    // After the player changes country the same stored index names another enemy.
    SettingsStore::SetString("PlayerFlag", "Afghanistan");
    load("SandboxScene");
    click("Canvas/ButtonForward");
    EXPECT_EQ(SettingsStore::GetString("VSEnemy"), "Albania");
}

TEST_F(SandboxTest, ChoosingACountryStoresItsIndexAndShowsItsFlag) {
    SandboxManager& s = open();
    // Setting the value runs the same handler as a choice by the player, so the index is stored
    // without pressing forward.
    s.drpFlags->setValue(5);
    EXPECT_EQ(SettingsStore::GetInt("EnemyFlagNo"), 5);
    Image* flag = at("Canvas/Content/Choices/ImageFlag").GetComponent<Image>();
    ASSERT_TRUE(flag->sprite);
    EXPECT_EQ(flag->sprite->resourcePath, "Prefabs/flags_style1_small/" + s.countryList[5]);
}

TEST_F(SandboxTest, TheBattleStartsWithTheTitleCardAndEscapeLeavesForTheMissions) {
    open();
    click("Canvas/ButtonForward");
    EXPECT_EQ(world.activeSceneName(), "GameOpeningScene");
    // The forward button has left the sandbox, so it is loaded again before Escape is tried.
    open();
    key(Key::Escape);
    world.step(1.0f / 60);
    EXPECT_EQ(world.activeSceneName(), "MissionsScene");
}

}  // namespace
}  // namespace tv
