// Campaign levels played to their end by the game's binary with the stand-in player and a mixed
// army: from level 9 on the enemy's support chains field its machines, which the log shows coming
// and driving towards the player.
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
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
    std::vector<int> seeds;    // battles end early, so a level is played more than once
    std::set<int> expected;    // kind codes that must appear in at least one of its battles
    std::set<int> repertoire;  // kind codes (of those named above) the level may field at all
};

struct Seen {
    float spawnX = 0;
    float nearestX = 1e9f;  // the least x it was later seen at
};

TEST(CampaignMachines, TheEnemyFieldsItsGroundMachinesOnTheChainsOfItsLevel) {
    // Two kinds of squads and a transport; the stand-in presses all three slots.
    const std::vector<std::string> army = {"Soldier_Type2", "Soldier_Type1", "Vehicle_Type1"};
    const LevelCase cases[] = {
        {9, {1, 2}, {2}, {2}},
        {40, {1, 2}, {2}, {2, 4, 5}},
        {100, {1, 2, 3}, {2, 4, 5}, {2, 4, 5}},
    };
    int drove = 0;  // kinds of a level seen driving towards the player
    for (const LevelCase& c : cases) {
        std::map<std::string, Seen> seen;  // the enemy's machines by kind, over the level's battles
        for (int seed : c.seeds) {
            SCOPED_TRACE("level " + std::to_string(c.level) + ", seed " + std::to_string(seed));
            const auto events = playToTheEnd(c.level, seed, army);
            ASSERT_FALSE(events.empty());
            int ends = 0, transports = 0;
            std::map<std::string, float> spawnX;
            for (const auto& e : events) {
                ends += e["event"] == "end";
                const std::string name = e.value("name", "");
                const std::string kind = kindOf(name);
                if (kind.empty() || kind == "soldier") continue;
                if (e["event"] == "spawn" && e["side"] == "left")
                    transports += name == "vehicle_type1(Clone)";
                if (e["event"] == "spawn" && e["side"] == "right") {
                    spawnX.emplace(kind, e["x"].get<float>());
                    seen[kind].spawnX = spawnX[kind];
                    if (c.level == 9) {
                        EXPECT_EQ(name, "vehicle_type1(Clone)") << "level 9 knows only the first transport";
                    }
                } else if (spawnX.contains(kind) && e["event"] != "spawn") {
                    seen[kind].nearestX = std::min(seen[kind].nearestX, e["x"].get<float>());
                }
            }
            EXPECT_EQ(ends, 1) << "played to its end";
            EXPECT_GT(transports, 0) << "the stand-in presses the transport's slot";
        }
        SCOPED_TRACE("level " + std::to_string(c.level));
        for (const auto& [code, name] : kKindNames) {
            if (c.expected.contains(code)) {
                EXPECT_TRUE(seen.contains(name)) << name << " never came";
            }
            if (!c.repertoire.contains(code)) {
                EXPECT_FALSE(seen.contains(name)) << name << " is not of this level";
            }
        }
        for (const auto& [kind, s] : seen) drove += s.nearestX < s.spawnX - 3;
    }
    // Battles often end before a late machine is seen again; some must have been seen on the way.
    EXPECT_GT(drove, 0) << "no enemy machine was ever seen nearer the player than where it came";
}

}  // namespace
}  // namespace tv
