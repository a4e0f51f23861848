// The army slots as the player gets them: as many slots as the rank, filled slots first, the
// tutorial's one allowed troop, and the lock covers.
#include "menus/SlotSceneControl.h"

#include "MenuSceneFixture.h"

namespace tv {
namespace {

// Tests seed SettingsStore with rank, owned troops and stored slots, and only then call open(), so
// the controller finds that state when the scene loads. From there they act through button clicks
// and check both the stored slots and what the canvas shows.
class SlotsTest : public test::MenuSceneTest {
protected:
    // Throws when the controller is absent, so a broken scene fails with a named reason and
    // callers never get a null. The returned reference belongs to the scene loaded by this call.
    SlotSceneControl& open() {
        load("SlotsScene");
        auto* c = world.FindObjectOfType<SlotSceneControl>();
        if (!c) throw std::runtime_error("no SlotSceneControl in SlotsScene");
        return *c;
    }
    // Ownership is the number 1 stored under the troop's item name. The same name fills the slots
    // and ends the path of the troop's entry.
    void own(std::initializer_list<const char*> items) {
        for (const char* i : items) SettingsStore::SetInt(i, 1);
    }
    std::string entry(const std::string& item) { return "Canvas/Content/Troops/Entries/Entry" + item; }
    void add(const std::string& item) { click(entry(item) + "/ButtonAdd"); }
    void removeSlot(int k) { click("Canvas/Content/ImageSlots/Slot" + std::to_string(k) + "/ButtonRemove"); }
    // Reads all ten stored slots whatever the rank, so an item written beyond the allowed slots,
    // or left behind after a removal, shows up in the comparison.
    std::vector<std::string> slots() {
        std::vector<std::string> out;
        for (int i = 1; i <= 10; ++i) out.push_back(SettingsStore::GetString("Slot" + std::to_string(i)));
        return out;
    }
    // Pads the list to ten with empty strings to match slots(): army({"Tank_Type1"}) is that name
    // followed by nine empty places. The later slots are thereby checked to be empty as well.
    static std::vector<std::string> army(std::initializer_list<const char*> filled) {
        std::vector<std::string> out(filled.begin(), filled.end());
        out.resize(10);
        return out;
    }
};

TEST_F(SlotsTest, TheRankSaysHowManySlotsCanBeFilled) {
    struct Case {
        int rank;
        std::vector<std::string> expected;
        // How many of the four adds are refused with the fail sound. Rank 1 takes one troop and
        // refuses three, rank 3 refuses one, and rank 10 has room for all four.
        int fails;
    } cases[] = {
        {1, army({"Soldier_Type1"}), 3},
        {3, army({"Soldier_Type1", "Soldier_Type2", "Tank_Type1"}), 1},
        {10, army({"Soldier_Type1", "Soldier_Type2", "Tank_Type1", "Helicopter_Type2"}), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("rank " + std::to_string(c.rank));
        // Each rank starts from a fresh store, as the slots filled under the rank before would
        // otherwise take up room.
        SettingsStore::openInMemory();
        SettingsStore::SetInt("PlayerRank", c.rank);
        own({"Soldier_Type1", "Soldier_Type2", "Tank_Type1", "Helicopter_Type2"});
        open();
        // The result is dropped on purpose: reading the count clears it, so the check after the
        // adds counts only this rank's refusals.
        played("failsound");
        for (const char* item : {"Soldier_Type1", "Soldier_Type2", "Tank_Type1", "Helicopter_Type2"})
            add(item);
        EXPECT_EQ(slots(), c.expected);
        EXPECT_EQ(played("failsound"), c.fails);
        EXPECT_TRUE(shown("Canvas/Content/ImageSlots/Slot1"));
        EXPECT_EQ(textAt("Canvas/Content/ImageSlots/Slot1/TextType"), "Soldier_Type1");
    }
}

TEST_F(SlotsTest, RemovingATroopMovesTheOthersUp) {
    SettingsStore::SetInt("PlayerRank", 10);
    own({"Soldier_Type1", "Soldier_Type2", "Tank_Type1"});
    SettingsStore::SetString("Slot1", "Soldier_Type1");
    SettingsStore::SetString("Slot2", "Soldier_Type2");
    SettingsStore::SetString("Slot3", "Tank_Type1");
    open();
    // With three slots filled, taking out the first moves the second to Slot1 and the third to
    // Slot2. Slot3 is then empty in the store and its picture is hidden.
    removeSlot(1);
    EXPECT_EQ(slots(), army({"Soldier_Type2", "Tank_Type1"}));
    EXPECT_EQ(textAt("Canvas/Content/ImageSlots/Slot1/TextType"), "Soldier_Type2");
    EXPECT_FALSE(shown("Canvas/Content/ImageSlots/Slot3"));
    EXPECT_TRUE(interactable(entry("Soldier_Type1") + "/ButtonAdd")) << "a removed troop can be added again";
}

TEST_F(SlotsTest, CardsShowTheTroopsNamesAndKeepTheItemNamesForTheButtons) {
    SettingsStore::SetInt("PlayerRank", 10);
    own({"Soldier_Type2", "Tank_Type1"});
    SettingsStore::SetString("Slot1", "Tank_Type1");
    open();
    // TextName carries the name the player reads and TextType the item name. TextType is hidden
    // here but must stay filled, since the buttons work from the item name.
    const std::string slot1 = "Canvas/Content/ImageSlots/Slot1/";
    EXPECT_EQ(textAt(slot1 + "TextName"), "Light Tank");
    EXPECT_FALSE(shown(slot1 + "TextType"));
    EXPECT_EQ(textAt(entry("Soldier_Type2") + "/TextName"), "Grenadier");
    EXPECT_FALSE(shown(entry("Soldier_Type2") + "/TextType"));
    add("Soldier_Type2");
    EXPECT_EQ(slots(), army({"Tank_Type1", "Soldier_Type2"}));
    EXPECT_EQ(textAt("Canvas/Content/ImageSlots/Slot2/TextName"), "Grenadier");
    // The tank leaves Slot1 and the grenadier moves up from Slot2, so the displayed name has to be
    // redrawn along with the stored one.
    removeSlot(1);
    EXPECT_EQ(textAt(slot1 + "TextName"), "Grenadier");
}

TEST_F(SlotsTest, AStoredGapClosesOnLoadAndIsWrittenBackClosed) {
    SettingsStore::SetInt("PlayerRank", 10);
    own({"Soldier_Type1", "Soldier_Type3", "Vehicle_Type1"});
    SettingsStore::SetString("Slot1", "Soldier_Type1");
    SettingsStore::SetString("Slot3", "Soldier_Type3");
    SettingsStore::SetString("Slot7", "");
    SettingsStore::SetString("Slot9", "Vehicle_Type1");
    SlotSceneControl& c = open();
    // Slots 1, 3 and 9 hold troops, and SlotItems lists them without gaps in slot order. Positions
    // on the screen follow this list, not the numbers of the stored keys.
    EXPECT_EQ(c.SlotItems, (std::vector<std::string>{"Soldier_Type1", "Soldier_Type3", "Vehicle_Type1"}));
    EXPECT_EQ(textAt("Canvas/Content/ImageSlots/Slot2/TextType"), "Soldier_Type3");
    EXPECT_EQ(SettingsStore::GetString("Slot3"), "Soldier_Type3") << "the store is not rewritten by looking";
    // The third slot on the screen is the vehicle stored under Slot9. Removing it writes the
    // closed list back, which must also clear the old Slot9 key, or slots() would still find the
    // vehicle there.
    removeSlot(3);
    EXPECT_EQ(slots(), army({"Soldier_Type1", "Soldier_Type3"}));
}

TEST_F(SlotsTest, OwnedTroopsInASlotAndTroopsNotOwnedCannotBeAdded) {
    SettingsStore::SetInt("PlayerRank", 5);
    own({"Soldier_Type1", "Soldier_Type2"});
    SettingsStore::SetString("Slot1", "Soldier_Type1");
    open();
    EXPECT_FALSE(interactable(entry("Soldier_Type1") + "/ButtonAdd"));
    EXPECT_TRUE(
        test::colourNear(at(entry("Soldier_Type1") + "/ButtonAdd/ImagePlus").GetComponent<Image>()->color,
                         GameSettings::GetColor("#6F6F6F")));
    EXPECT_TRUE(interactable(entry("Soldier_Type2") + "/ButtonAdd"));
    EXPECT_FALSE(interactable(entry("Tank_Type5") + "/ButtonAdd"));
    // The click on the disabled button must have no effect: rank 5 leaves room, so only the
    // missing ownership keeps the tank out.
    add("Tank_Type5");
    EXPECT_EQ(slots(), army({"Soldier_Type1"}));
}

TEST_F(SlotsTest, AtTutorialStepFourOnlySoldiersGoIn) {
    // Rank 3 leaves room for both troops, so the refusal of the tank below comes from the tutorial
    // step and not from a full army.
    SettingsStore::SetInt("PlayerRank", 3);
    SettingsStore::SetInt("TutorialStep", 4);
    own({"Soldier_Type2", "Tank_Type1"});
    open();
    EXPECT_TRUE(shown("Canvas/TextTutorial"));
    played("failsound");
    add("Tank_Type1");
    EXPECT_EQ(played("failsound"), 1);
    EXPECT_EQ(slots(), army({}));
    // The accepted soldier does three things at once: it fills Slot1, moves the tutorial from step
    // 4 to 5, and swaps the hint text for the pointer to the back button.
    add("Soldier_Type2");
    EXPECT_EQ(slots(), army({"Soldier_Type2"}));
    EXPECT_EQ(SettingsStore::GetInt("TutorialStep"), 5);
    EXPECT_FALSE(shown("Canvas/TextTutorial"));
    EXPECT_TRUE(shown("Canvas/ItemTutorialBack"));
    add("Tank_Type1");
    EXPECT_EQ(slots(), army({"Soldier_Type2", "Tank_Type1"})) << "after the tutorial any troop goes in";
}

TEST_F(SlotsTest, TheLocksCoverTheSlotsTheRankHasNotOpened) {
    // Rank 1 leaves all nine covers up, and rank 4 those of slots 5 to 10. Rank 10 shows none, and
    // rank 12, which is above the number of slots, must behave like 10.
    for (int rank : {1, 4, 10, 12}) {
        SCOPED_TRACE("rank " + std::to_string(rank));
        SettingsStore::openInMemory();
        SettingsStore::SetInt("PlayerRank", rank);
        open();
        // Counting starts at 2 because slot 1 is open from the first rank on.
        for (int i = 2; i <= 10; ++i) {
            EXPECT_EQ(shown("Canvas/Content/Locks/Button" + std::to_string(i)), i > rank) << "slot " << i;
        }
    }
}

TEST_F(SlotsTest, EscapeGoesBackToTheMainMenu) {
    open();
    key(Key::Escape);
    // One frame is stepped before the check so that the scene change can take effect.
    world.step(1.0f / 60);
    EXPECT_EQ(world.activeSceneName(), "LoginScene");
}

}  // namespace
}  // namespace tv
