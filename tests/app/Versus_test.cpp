// A sandbox battle played headless by the game's binary: the enemy deploys the army composed in
// the sandbox, from its stored slots, and nothing of the campaign's repertoire.
#include "platform/store/SettingsStore.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>

namespace tv {
namespace {

TEST(Versus, TheEnemyDeploysTheSandboxArmyAndTheBattleEnds) {
    test::TempDir dir;
    const auto log = dir.path() / "events.jsonl";
    // The slots as the sandbox writes them: filled first, the rest empty. A tank only enters once
    // its asset is in the game; the soldiers always do.
    const std::string army =
        " --set EnemySlot1=Soldier_Type3 --set EnemySlot2=Soldier_Type5 --set EnemySlot3=Tank_Type2"
        " --set EnemySlot4= --set EnemySlot10=";
    const std::string cmd = std::string("SDL_AUDIODRIVER=dummy '") + TV_TEST_BINARY +
                            "' --headless --autoplay --seconds 900 --seed 11 --data-dir '" +
                            dir.path().string() + "' --events '" + log.string() +
                            "' --set PlayerFlag=Turkey --set VSMode=1" +
                            " --set VSEnemy=Germany --set VSMapNo=2 --set MissionNo=3 --set ActiveLevel=12" +
                            " --set LastLevel=12 --set Slot1=Soldier_Type1 --set Slot2=Soldier_Type4" + army +
                            " > '" + (dir.path() / "out.txt").string() + "' 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;

    std::ifstream in(log);
    std::map<std::string, int> enemy;
    std::set<std::string> flags;
    const nlohmann::json* end = nullptr;
    std::vector<nlohmann::json> events;
    for (std::string line; std::getline(in, line);) events.push_back(nlohmann::json::parse(line));
    for (const auto& e : events) {
        if (e["event"] == "spawn" && e.value("side", "") == "right") ++enemy[e.value("name", "")];
        if (e["event"] == "flag_picture") flags.insert(e.value("picture", ""));
        if (e["event"] == "end") end = &e;
    }
    ASSERT_NE(end, nullptr) << "the battle ends";
    EXPECT_TRUE((*end)["result"] == "victory" || (*end)["result"] == "defeat") << end->dump();
    EXPECT_GT(enemy["soldier_type3(Clone)"], 0);
    EXPECT_GT(enemy["soldier_type5(Clone)"], 0);
    for (const auto& [name, n] : enemy) {
        EXPECT_TRUE(name == "soldier_type3(Clone)" || name == "soldier_type5(Clone)" ||
                    name == "tank_type2(Clone)")
            << name << " is not in the composed army (" << n << ")";
    }
    EXPECT_TRUE(flags.count("Germany")) << "the enemy fights under the chosen country";

    ASSERT_TRUE(SettingsStore::open(dir.path()));
    EXPECT_EQ(SettingsStore::GetString("EnemySlot1"), "Soldier_Type3")
        << "the army stays for the next sandbox";
    EXPECT_EQ(SettingsStore::GetString("EnemySlot3"), "Tank_Type2");
    if ((*end)["result"] == "defeat") {
        EXPECT_EQ(SettingsStore::GetInt("LastLevel"), 12) << "a lost battle opens no level";
    }
    SettingsStore::openInMemory();
}

}  // namespace
}  // namespace tv
