/*
 * Checks the table that says which keys the game may store and whether each holds a number or
 * text. The first tests compare the table with a written list, with the unit table and with the
 * store calls found in the game's own source. The others follow a setting from the command line:
 * checkStoredSetting explains a refusal, nearestStoredKey supplies the suggestion in it, and
 * applyStoredSetting writes to the store that openGameStore has opened.
 */
#include "settings/StoredKeys.h"
#include "platform/core/Log.h"
#include "platform/store/SettingsStore.h"
#include "settings/table/Units.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>

namespace tv {
namespace {

using enum StoredType;

// Lists known keys with their kinds between near misses that must have none. Numbered keys accept
// only the plain spelling within their range: Slot1 to Slot10 exist, while Slot0, Slot01, Slot+1
// and Slot11 do not.
TEST(StoredKeys, TheGamesKeysWithTheirKinds) {
    const std::pair<const char*, std::optional<StoredType>> cases[] = {
        {"PlayerName", String},
        {"PlayerFlag", String},
        {"PlayerRank", Int},
        {"PlayerExp", Int},
        {"LastLevel", Int},
        {"ActiveLevel", Int},
        {"NewItem", Int},
        {"FinishNewItem", Int},
        {"TutorialStep", Int},
        {"VSMode", Int},
        {"VSEnemy", String},
        {"EnemyFlagNo", Int},
        {"VSMapNo", Int},
        {"MissionNo", Int},
        {"IsLast", Int},
        {"MapNo", Int},
        {"GroundNo", Int},
        {"SoundOff", Int},
        {"CameraOff", Int},
        {"VersionNo", String},
        {"LastScene", String},
        {"DoubleButtonType", String},
        {"useRewardedGetItem", Int},
        {"useMobileNotification", Int},
        {"NotifShowed", Int},
        {"Rated", Int},
        {"RewardType", Int},
        {"DevRehearsal", String},
        // Numbered keys, spelled exactly
        {"Slot1", String},
        {"Slot10", String},
        {"EnemySlot1", String},
        {"EnemySlot10", String},
        {"Slot0", std::nullopt},
        {"Slot11", std::nullopt},
        {"Slot01", std::nullopt},
        {"Slot+1", std::nullopt},
        {"Slot", std::nullopt},
        {"EnemySlot11", std::nullopt},
        {"Slot1 ", std::nullopt},
        // Troop items: 1 once owned
        {"Soldier_Type1", Int},
        {"Soldier_Type6", Int},
        {"Ballistics_Type5", Int},
        {"Drone_Type1", Int},
        {"Drone_Type2", std::nullopt},
        {"Soldier_Type01", std::nullopt},
        {"soldier_type1", std::nullopt},
        // Not the game's
        {"Level", std::nullopt},
        {"", std::nullopt},
        {"activelevel", std::nullopt},
    };
    for (const auto& [key, type] : cases) EXPECT_EQ(storedKeyType(key), type) << key;

    int items = 0;
    for (const UnitRow& row : unitRows()) {
        // Units without an item have nothing to own, and an empty text is not a key.
        if (row.itemName.empty()) continue;
        ++items;
        EXPECT_EQ(storedKeyType(row.itemName), Int) << row.itemName;
    }
    // A fixed count, so the loop cannot pass merely because the unit table came back empty.
    EXPECT_EQ(items, 42);
    const auto all = allStoredKeys();
    // Duplicates collapse in the set, so equal sizes mean that each key is listed once.
    EXPECT_EQ(std::set<std::string>(all.begin(), all.end()).size(), all.size()) << "no key listed twice";
    for (const std::string& k : all) EXPECT_TRUE(storedKeyType(k)) << k;
}

// Every key the game's code reads or writes is in the table, with the kind the code uses. Keys built
// from a prefix and a number must be covered by a numbered key; a key that is neither a literal
// nor such a prefix must be given a case here.
TEST(StoredKeys, EveryKeyTheCodeUsesIsInTheTable) {
    // The source folder is found relative to the fixtures: two levels up, then into src.
    const std::filesystem::path src =
        std::filesystem::path(TV_TEST_FIXTURES).parent_path().parent_path() / "src";
    ASSERT_TRUE(std::filesystem::is_directory(src)) << src;
    // Captures the operation and the first argument, which ends at the first comma or closing
    // bracket. A nested call therefore arrives without its closing bracket, for example "Slot" +
    // std::to_string(i, and the patterns below have to accept that.
    const std::regex call(
        R"(SettingsStore::(GetInt|SetInt|GetString|SetString|HasKey|DeleteKey)\(\s*([^,)]*))");
    const std::regex literal(R"re(^"([^"]+)"$)re");
    // Searched and not matched in full, because the cut-off rest of the to_string call follows.
    const std::regex prefixed(R"re(^"([^"]+)"\s*\+\s*std::to_string)re");
    // Follows the convention that constants start with k; a variable passed as a key under another
    // name ends in the failure branch.
    const std::regex constant(R"re(^(k\w+)$)re");
    int seen = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(src)) {
        const auto ext = e.path().extension();
        if (ext != ".cpp" && ext != ".h") continue;
        const std::string rel = std::filesystem::relative(e.path(), src).string();
        // The store itself, and the command line's path into it, which checks every key against the table.
        if (rel.starts_with("platform/store/") || rel == "settings/StoredKeys.cpp") continue;
        std::ifstream in(e.path());
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        for (auto it = std::sregex_iterator(text.begin(), text.end(), call); it != std::sregex_iterator();
             ++it) {
            const std::string op = (*it)[1], arg = (*it)[2];
            // HasKey and DeleteKey say nothing about the kind, so for them only the key's presence
            // in the table is checked.
            const std::optional<StoredType> used = op.ends_with("Int")      ? std::optional(Int)
                                                   : op.ends_with("String") ? std::optional(String)
                                                                            : std::nullopt;
            std::string key;
            std::smatch m;
            if (std::regex_match(arg, m, literal)) {
                key = m[1];
            } else if (std::regex_search(arg, m, prefixed)) {
                // Any valid number serves to test the prefix: "Slot" becomes Slot1.
                key = std::string(m[1]) + "1";
            } else if (std::regex_match(arg, m, constant)) {
                // A named constant: its definition in the same file or its header.
                std::string defs = text;
                auto header = e.path();
                // Looks only in the header with the same base name, so a constant defined in some
                // other header is not found and stops the test.
                header.replace_extension(".h");
                if (std::ifstream h(header); h) defs += std::string((std::istreambuf_iterator<char>(h)), {});
                std::smatch d;
                // Expects the text directly after the equals sign, as in kName = "PlayerName"; a
                // constant wrapped in a constructor call would not be recognised.
                const std::regex def(std::string(m[1]) + R"re(\s*=\s*"([^"]+)")re");
                ASSERT_TRUE(std::regex_search(defs, d, def)) << rel << ": " << arg;
                key = d[1];
            } else if (arg.starts_with("menus::itemKey(")) {
                // A troop item's name, or empty: menus::itemKey lets only the unit table's items through.
                key = "Soldier_Type1";
            } else {
                // An argument of unknown shape fails the test instead of being skipped, so a new
                // way of building keys cannot slip past the table.
                ADD_FAILURE() << rel << ": a store key the test cannot follow: " << arg;
                continue;
            }
            ++seen;
            const auto type = storedKeyType(key);
            EXPECT_TRUE(type) << rel << " uses \"" << key << "\", which is not in the table";
            if (type && used) {
                EXPECT_EQ(*type, *used) << rel << ": " << op << "(\"" << key << "\")";
            }
        }
    }
    // If the pattern or the folder stopped matching, the loop would check nothing and still pass;
    // this lower bound prevents that.
    EXPECT_GT(seen, 40) << "the code's store calls were found";
}

// Case is forgiven here, unlike in the table lookup. The answer is not plain edit distance: Level
// becomes ActiveLevel although LastLevel needs fewer added letters, four against six. Slot11 is
// one edit from both Slot1 and Slot10 and must give Slot1. Text resembling no key gets an empty
// answer.
TEST(StoredKeys, AMistypedKeyIsAnsweredWithTheNearestKnownOne) {
    const std::pair<const char*, const char*> cases[] = {
        {"Level", "ActiveLevel"},
        {"activelevel", "ActiveLevel"},
        {"ActiveLevle", "ActiveLevel"},
        {"LastLvl", "LastLevel"},
        {"Name", "PlayerName"},
        {"Rank", "PlayerRank"},
        {"Slot11", "Slot1"},
        {"soldier_type1", "Soldier_Type1"},
        {"SoundOf", "SoundOff"},
        {"Zzyzx", ""},
        {"", ""},
    };
    for (const auto& [typed, nearest] : cases) EXPECT_EQ(nearestStoredKey(typed), nearest) << typed;
}

// An empty result means accepted; otherwise the text gives the reason for the refusal.
TEST(StoredKeys, CommandLineSettingsAreCheckedAgainstTheTable) {
    // Numbers may carry one sign and reach both ends of the 32-bit range. For a text key the same
    // characters are just text, so a PlayerName of -12 is kept as written, and empty text is
    // allowed too.
    const std::pair<std::string, std::string> ok[] = {
        {"ActiveLevel", "37"},       {"ActiveLevel", "-5"},        {"ActiveLevel", "+5"},
        {"PlayerExp", "2147483647"}, {"PlayerExp", "-2147483648"}, {"PlayerName", "-12"},
        {"PlayerName", ""},          {"PlayerName", "Şahin"},      {"Slot1", "Soldier_Type1"},
        {"Soldier_Type3", "1"},      {"DevRehearsal", "victory"},
    };
    for (const auto& [k, v] : ok) EXPECT_EQ(checkStoredSetting(k, v), "") << k << "=" << v;

    // Each refusal is paired with words that its message must contain. The first rows give the
    // full sentence, later ones only the part that quotes the bad value. 2147483648 and
    // -2147483649 lie one step beyond the range, and the last row is one byte longer than the
    // store permits.
    const std::pair<std::pair<std::string, std::string>, std::string> refused[] = {
        {{"Level", "10"}, "\"Level\" is not a key the game stores; did you mean \"ActiveLevel\"?"},
        {{"Zzyzx", "1"}, "\"Zzyzx\" is not a key the game stores"},
        {{"ActiveLevel", "banana"},
         "\"ActiveLevel\" holds a whole number from -2147483648 to 2147483647, not \"banana\""},
        {{"ActiveLevel", "+-5"}, "not \"+-5\""},
        {{"ActiveLevel", "--5"}, "not \"--5\""},
        {{"ActiveLevel", ""}, "not \"\""},
        {{"ActiveLevel", "5 "}, "not \"5 \""},
        {{"ActiveLevel", "0x10"}, "not \"0x10\""},
        {{"ActiveLevel", "57.0"}, "not \"57.0\""},
        {{"PlayerExp", "3000000000"}, "not \"3000000000\""},
        {{"PlayerExp", "2147483648"}, "not \"2147483648\""},
        {{"PlayerExp", "-2147483649"}, "not \"-2147483649\""},
        {{"PlayerName", "\xff"}, "the text for \"PlayerName\" is not UTF-8: \"\\xff\""},
        {{"PlayerName", std::string(SettingsStore::kMaxStringSize + 1, 'a')}, "bytes long"},
    };
    for (const auto& [kv, words] : refused) {
        const std::string why = checkStoredSetting(kv.first, kv.second);
        EXPECT_NE(why.find(words), std::string::npos) << kv.first << "=" << kv.second << ": " << why;
    }
}

// Covers the table at three entrances: reading the file, applying a command line setting, and
// writing to the store directly.
TEST(StoredKeys, TheGamesStoreEnforcesTheTable) {
    test::TempDir dir;
    dir.write("settings.json",
              R"({"format": 1, "keys": {"ActiveLevel": "57", "PlayerName": "Ayse", "Slot1": 3}})");
    log::Capture cap;
    ASSERT_TRUE(openGameStore(dir.path()));
    EXPECT_EQ(SettingsStore::GetInt("ActiveLevel"), 57);
    EXPECT_EQ(SettingsStore::GetString("PlayerName"), "Ayse");
    EXPECT_FALSE(SettingsStore::HasKey("Slot1"));
    EXPECT_FALSE(applyStoredSetting("Level", "3"));
    EXPECT_FALSE(applyStoredSetting("ActiveLevel", "banana"));
    EXPECT_TRUE(applyStoredSetting("ActiveLevel", "12"));
    EXPECT_TRUE(applyStoredSetting("PlayerName", "-12"));
    // Bypasses applyStoredSetting: the opened store must refuse an unknown key by itself.
    EXPECT_FALSE(SettingsStore::SetInt("Level", 3));
    EXPECT_EQ(SettingsStore::GetInt("ActiveLevel"), 12);
    EXPECT_EQ(SettingsStore::GetString("PlayerName"), "-12");
    EXPECT_FALSE(SettingsStore::HasKey("Level"));
    // The store is static, so it is moved off the temporary folder before dir goes out of scope.
    SettingsStore::openInMemory();
}

}  // namespace
}  // namespace tv
