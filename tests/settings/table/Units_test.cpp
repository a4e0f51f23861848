// Properties every row of the unit table must have; the numbers themselves are the table's.
#include "settings/table/Units.h"

#include "platform/assets/Assets.h"
#include "settings/GameSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

namespace tv {
namespace {

// Lowers ASCII names for comparison. The cast matters: tolower is undefined for negative values,
// which a plain char can hold.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The troop items the menus and the stored armies know: 42 in all, the drone in one type only.
std::vector<std::string> gameItems() {
    // 6 soldiers, seven families of 5 and 1 drone: 6 + 35 + 1 = 42.
    const std::pair<const char*, int> families[] = {{"Soldier", 6},  {"Vehicle", 5},    {"Cannon", 5},
                                                    {"Panzer", 5},   {"Tank", 5},       {"Helicopter", 5},
                                                    {"Aircraft", 5}, {"Ballistics", 5}, {"Drone", 1}};
    std::vector<std::string> items;
    for (auto [family, count] : families) {
        for (int t = 1; t <= count; ++t) items.push_back(std::string(family) + "_Type" + std::to_string(t));
    }
    return items;
}

// Compares both ways: every expected item must find its row, and every item named in a row must be
// expected. A new item therefore needs a change in the table and in gameItems.
TEST(UnitTable, EveryItemOfTheGameHasOneRowAndNoRowNamesAnotherItem) {
    const auto items = gameItems();
    ASSERT_EQ(items.size(), 42u);
    for (const std::string& item : items) {
        const UnitRow* row = findItem(item);
        ASSERT_NE(row, nullptr) << item;
        EXPECT_EQ(row->itemName, item);
    }
    for (const UnitRow& row : unitRows()) {
        // Units that cannot be owned as an item have an empty name and are left out of the
        // comparison.
        if (row.itemName.empty()) continue;
        EXPECT_NE(std::find(items.begin(), items.end(), row.itemName), items.end())
            << row.unitName << " names an item the game does not have: " << row.itemName;
    }
    EXPECT_EQ(findItem(""), nullptr);
    EXPECT_EQ(findItem("soldier_type1"), nullptr) << "item names match with their case";
}

// Every text in a row must follow from its kind and type number, so that each lookup leads back to
// the same row.
TEST(UnitTable, NamesPrefabsAndKindsOfARowAgree) {
    std::set<std::string_view> unitNames;
    for (const UnitRow& row : unitRows()) {
        SCOPED_TRACE(std::string(row.unitName));
        const UnitKindRow& kind = kindRow(row.kind);
        EXPECT_EQ(kind.kind, row.kind);
        // A soldier of type 1 is soldier_type1: the kind's name, the fixed middle part and the
        // number. The item Soldier_Type1 is the same text with capitals.
        EXPECT_EQ(row.unitName, std::string(kind.name) + "_type" + std::to_string(row.type));
        EXPECT_TRUE(unitNames.insert(row.unitName).second) << "two rows for one unit";
        if (!row.itemName.empty()) {
            EXPECT_EQ(lower(row.itemName), row.unitName);
        }
        EXPECT_EQ(row.prefab, std::string(kind.folder) + std::string(row.unitName));
        EXPECT_EQ(lower(kind.enemyFolder), lower(kind.folder)) << "both folders find one asset";
        // Compares addresses, not contents: the lookups must return the row inside the table and
        // not a copy of it.
        EXPECT_EQ(findUnit(row.unitName), &row);
        // Instantiated objects carry "(Clone)" after their name, and the lookup has to see through
        // that.
        EXPECT_EQ(findUnit(std::string(row.unitName) + "(Clone)"), &row);
        EXPECT_EQ(findUnit(row.kind, row.type), &row);
        EXPECT_EQ(findKind(row.unitName), &kind);
        EXPECT_GT(row.health, 0);
        EXPECT_GE(row.coolDown, 0);
    }
}

// Ties the kill categories to the six lines of the result, and each row's experience to the weight
// of its category.
TEST(UnitTable, KillCategoriesAreTheResultLines) {
    const std::set<std::string_view> lines = {"Soldiers",     "Vehicles",  "LightArmored",
                                              "HeavyArmored", "Aircrafts", "Ballistics"};
    for (const UnitRow& row : unitRows()) {
        SCOPED_TRACE(std::string(row.unitName));
        // A unit without a category has no line to look up, so it must be worth nothing and the
        // remaining checks are skipped.
        if (row.kill == KillCategory::None) {
            EXPECT_EQ(row.exp, 0) << "a unit counted in no line pays nothing";
            continue;
        }
        EXPECT_TRUE(lines.count(killCategoryName(row.kill)));
        EXPECT_EQ(expFor(row.kill), row.exp) << "one line, one experience weight";
        EXPECT_EQ(killCategoryOf(std::string(row.unitName) + "(Clone)"), row.kill);
    }
    // Covers categories that no row uses: each value from 0 up to kKillCategories - 1 needs a line
    // of its own.
    for (int i = 0; i < kKillCategories; ++i) EXPECT_TRUE(lines.count(killCategoryName(KillCategory(i))));
}

TEST(UnitTable, EveryItemShowsItsOwnIcon) {
    // The asset folder must be set before resolve can look for the icon files.
    Assets::setRoot(TV_ASSETS_DIR_FOR_TESTS);
    for (const UnitRow& row : unitRows()) {
        if (row.itemName.empty()) continue;
        SCOPED_TRACE(std::string(row.itemName));
        // The icon path is held by the row and also returned by GetImagePath; the two must not
        // drift apart.
        EXPECT_EQ(GameSettings::GetImagePath(std::string(row.itemName)), row.icon);
        EXPECT_TRUE(Assets::resolve(row.icon, {".svg", ".png"})) << "no icon at " << row.icon;
        // The icon's picture name carries the item's type number.
        EXPECT_TRUE(row.icon.ends_with(std::to_string(row.type) + "b")) << row.icon;
    }
}

TEST(UnitTable, SlotNumbersOfTheTargetedSupportsAreTheMarkersCodes) {
    // Through the aiming marker, one code each: cannons 1-5, the drone 6, aircraft 7-11, ballistics 12-16.
    std::set<int> codes;
    for (const UnitRow& row : unitRows()) {
        if (row.slotOp != "CreateTarget") continue;
        // The set refuses a number it already holds, which exposes two units sharing one code.
        EXPECT_TRUE(codes.insert(row.slotNumber).second) << row.unitName << " shares a marker code";
    }
    // 5 cannons, 1 drone, 5 aircraft and 5 ballistics make 16. Sixteen different whole numbers
    // from 1 to 16 leave no gap, so size, smallest and largest together prove the full range.
    EXPECT_EQ(codes.size(), 16u);
    EXPECT_EQ(*codes.begin(), 1);
    EXPECT_EQ(*codes.rbegin(), 16);
}

}  // namespace
}  // namespace tv
