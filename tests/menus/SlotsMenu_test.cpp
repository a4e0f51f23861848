// The second slots controller on the slots scene's layout: every troop item, no limit by rank.
#include "menus/SlotsMenu.h"
#include "menus/SlotSceneControl.h"

#include "MenuSceneFixture.h"

namespace tv {
namespace {

// Puts SlotsMenu in the place of the scene's own controller and drives it through the same entries
// and slot buttons. The store has to be seeded before open().
class SlotsMenuTest : public test::MenuSceneTest {
protected:
    // Order matters here. The first step lets the destruction of the old controller finish before
    // SlotsMenu joins the same object, and the second lets SlotsMenu start and bind the buttons
    // before a test clicks them.
    SlotsMenu& open() {
        // The scene's own controller goes before it starts, so that it binds no add button.
        EXPECT_TRUE(world.loadSceneNow("SlotsScene"));
        GameObject& control = at("SlotControl");
        SlotSceneControl* first = control.GetComponent<SlotSceneControl>();
        first->setEnabled(false);
        world.Destroy(first);
        world.step(1.0f / 60);
        SlotsMenu& menu = control.AddComponent<SlotsMenu>();
        world.step(1.0f / 60);
        return menu;
    }
    std::string entry(const std::string& item) { return "Canvas/Content/Troops/Entries/Entry" + item; }
    // Reads only the first three slots, which is enough for the troops these tests put in.
    std::vector<std::string> slots() {
        std::vector<std::string> out;
        for (int i = 1; i <= 3; ++i) out.push_back(SettingsStore::GetString("Slot" + std::to_string(i)));
        return out;
    }
};

TEST_F(SlotsMenuTest, EveryOwnedTroopGoesInWhateverTheRank) {
    SettingsStore::SetInt("PlayerRank", 1);
    SettingsStore::SetInt("Tank_Type1", 1);
    SettingsStore::SetInt("Vehicle_Type2", 1);
    SlotsMenu& menu = open();
    // AllItems holds the troops not in a slot. It starts at 42 with no slot filled, and the three
    // adds below bring it down to 39.
    EXPECT_EQ(menu.AllItems.size(), 42u);
    EXPECT_TRUE(shown(entry("Soldier_Type1") + "/ButtonAdd")) << "the first soldier is always offered";
    // A troop that is not owned has its add button hidden. One already in a slot is instead
    // disabled and greyed, as checked further down.
    EXPECT_FALSE(shown(entry("Soldier_Type2") + "/ButtonAdd"));
    for (const char* item : {"Tank_Type1", "Soldier_Type1", "Vehicle_Type2"})
        click(entry(item) + "/ButtonAdd");
    EXPECT_EQ(slots(), (std::vector<std::string>{"Tank_Type1", "Soldier_Type1", "Vehicle_Type2"}));
    EXPECT_EQ(menu.AllItems.size(), 39u);
    EXPECT_FALSE(interactable(entry("Tank_Type1") + "/ButtonAdd"));
    EXPECT_EQ(at(entry("Tank_Type1") + "/ButtonAdd/ImagePlus").GetComponent<Image>()->color,
              (Color{0.5f, 0.5f, 0.5f, 1}));
}

TEST_F(SlotsMenuTest, RemovingATroopReturnsItToTheListAndClosesTheSlots) {
    SettingsStore::SetInt("Tank_Type1", 1);
    SettingsStore::SetString("Slot1", "Soldier_Type1");
    SettingsStore::SetString("Slot4", "Tank_Type1");
    SlotsMenu& menu = open();
    // The gap between Slot1 and Slot4 closes on load, so the tank is second in the list and moves
    // to Slot1 once the soldier is removed.
    EXPECT_EQ(menu.SlotItems, (std::vector<std::string>{"Soldier_Type1", "Tank_Type1"}));
    click("Canvas/Content/ImageSlots/Slot1/ButtonRemove");
    EXPECT_EQ(slots(), (std::vector<std::string>{"Tank_Type1", "", ""}));
    // A returned troop goes to the end of AllItems, not back to its old place.
    EXPECT_EQ(menu.AllItems.back(), "Soldier_Type1");
    EXPECT_TRUE(interactable(entry("Soldier_Type1") + "/ButtonAdd"));
}

}  // namespace
}  // namespace tv
