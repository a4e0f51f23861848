// Campaign levels played to their end by the game's binary with the stand-in player and a mixed
// army: from level 9 on the enemy's support chains field its machines, which the log shows coming
// and driving towards the player.
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace tv {
namespace {

std::vector<nlohmann::json> playToTheEnd(int level, int seed, const std::vector<std::string>& slots) {
    test::TempDir dir;
    const auto log = dir.path() / "events.jsonl";
    const std::string lv = std::to_string(level);
    std::string cmd = std::string("SDL_AUDIODRIVER=dummy '") + TV_TEST_BINARY +
                      "' --headless --autoplay --seconds 900 --seed " + std::to_string(seed) +
                      " --data-dir '" + dir.path().string() + "' --events '" + log.string() +
                      "' --set PlayerFlag=Turkey" + " --set ActiveLevel=" + lv + " --set LastLevel=" + lv +
                      " --set MissionNo=" + lv;
    for (size_t i = 0; i < slots.size(); ++i) cmd += " --set Slot" + std::to_string(i + 1) + "=" + slots[i];
    cmd += " > '" + (dir.path() / "out.txt").string() + "' 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::vector<nlohmann::json> events;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) events.push_back(nlohmann::json::parse(line));
    return events;
}

std::string kindOf(const std::string& objectName) {
    const auto at = objectName.find("_type");
    return at == std::string::npos ? std::string() : objectName.substr(0, at);
}

// The enemy's machine kinds by the support codes of the level's repertoire (code kind: name).
const std::map<int, std::string> kKindNames = {{2, "vehicle"}, {4, "panzer"}, {5, "tank"}};

struct LevelCase {
    int level;
    int seed;                  // a battle long enough for the chains to draw what is expected
    std::set<int> expected;    // kind codes that must appear
    std::set<int> repertoire;  // kind codes the level may field at all (of those named above)
};

TEST(CampaignMachines, TheEnemyFieldsItsGroundMachinesOnTheChainsOfItsLevel) {
    const std::vector<std::string> army = {"Soldier_Type1", "Soldier_Type2", "Soldier_Type3", "Vehicle_Type1",
                                           "Tank_Type1"};
    const LevelCase cases[] = {
        {9, 12, {2}, {2}},
        {40, 12, {2, 4, 5}, {2, 4, 5}},
        {100, 15, {2, 4, 5}, {2, 4, 5}},
    };
    for (const LevelCase& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        const auto events = playToTheEnd(c.level, c.seed, army);
        ASSERT_FALSE(events.empty());
        int ends = 0;
        std::map<std::string, float> spawnX;   // the enemy machines by kind: where they came
        std::map<std::string, float> nearest;  // and the least x any of them was later seen at
        for (const auto& e : events) {
            ends += e["event"] == "end";
            const std::string kind = kindOf(e.value("name", ""));
            if (kind.empty() || kind == "soldier") continue;
            if (e["event"] == "spawn" && e["side"] == "right") {
                spawnX.emplace(kind, e["x"].get<float>());
            } else if (spawnX.contains(kind) && e["event"] != "spawn") {
                const float x = e["x"].get<float>();
                if (!nearest.contains(kind) || x < nearest[kind]) nearest[kind] = x;
            }
        }
        EXPECT_EQ(ends, 1) << "played to its end";
        // The stand-in deploys the army's machines through their slots, as it does its squads.
        for (const char* mine : {"vehicle_type1(Clone)", "tank_type1(Clone)"}) {
            int spawned = 0;
            for (const auto& e : events)
                spawned += e["event"] == "spawn" && e["side"] == "left" && e["name"] == mine;
            EXPECT_GT(spawned, 0) << mine << " never pressed";
        }
        for (const auto& [code, name] : kKindNames) {
            if (c.expected.contains(code)) {
                EXPECT_TRUE(spawnX.contains(name)) << name << " never came";
                if (nearest.contains(name)) {
                    EXPECT_LT(nearest[name], spawnX[name] - 3) << name << " drove towards the player";
                }
            }
            if (!c.repertoire.contains(code)) {
                EXPECT_FALSE(spawnX.contains(name)) << name << " is not of this level";
            }
        }
        if (c.level == 9) {
            for (const auto& e : events) {
                if (e["event"] == "spawn" && e["side"] == "right" && kindOf(e["name"]) == "vehicle") {
                    EXPECT_EQ(e["name"], "vehicle_type1(Clone)") << "level 9 knows only the first transport";
                }
            }
        }
    }
}

}  // namespace
}  // namespace tv
