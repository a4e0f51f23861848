// Whole battles played headless by the game's binary, with the stand-in player and the event log.
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace tv {
namespace {

struct Battle {
    int exitCode = -1;
    std::vector<nlohmann::json> events;
    std::string text;              // the log file as written, after its first line
    std::optional<uint64_t> seed;  // the seed its first line names

    const nlohmann::json* end() const {
        for (const auto& e : events) {
            if (e["event"] == "end") return &e;
        }
        return nullptr;
    }
    int count(const std::string& event, const std::string& side = "") const {
        int n = 0;
        for (const auto& e : events) {
            if (e["event"] == event && (side.empty() || e.value("side", "") == side)) ++n;
        }
        return n;
    }
};

// Plays MainScene at `level` from a fresh profile; `slots` are --set values for the slot keys.
Battle play(int level, uint64_t seed, const std::vector<std::string>& slots, bool autoplay = true) {
    test::TempDir dir;
    const auto log = dir.path() / "events.jsonl";
    std::string cmd = std::string("SDL_AUDIODRIVER=dummy '") + TV_TEST_BINARY +
                      "' --headless --scene MainScene --seconds 900 --seed " + std::to_string(seed) +
                      " --data-dir '" + dir.path().string() + "' --events '" + log.string() + "'" +
                      " --set PlayerFlag=Turkey --set ActiveLevel=" + std::to_string(level) +
                      " --set LastLevel=" + std::to_string(level) +
                      " --set MissionNo=" + std::to_string(level);
    for (const std::string& s : slots) cmd += " --set " + s;
    if (autoplay) cmd += " --autoplay";
    cmd += " > '" + (dir.path() / "out.txt").string() + "' 2>&1";
    Battle b;
    b.exitCode = std::system(cmd.c_str());
    std::ifstream in(log);
    std::stringstream all;
    all << in.rdbuf();
    b.text = all.str();
    std::istringstream lines(b.text);
    for (std::string line; std::getline(lines, line);) b.events.push_back(nlohmann::json::parse(line));
    // The seed heads the log; the battle's own lines follow it.
    if (!b.events.empty() && b.events.front()["event"] == "seed") {
        b.seed = b.events.front()["seed"].get<uint64_t>();
        b.events.erase(b.events.begin());
        b.text.erase(0, b.text.find('\n') + 1);
    }
    return b;
}

TEST(Battle, LevelOneWithASquadSlotIsWonByThePlayer) {
    const Battle b = play(1, 11, {"Slot1=Soldier_Type1"});
    ASSERT_EQ(b.exitCode, 0);
    const nlohmann::json* end = b.end();
    ASSERT_NE(end, nullptr) << b.text;
    EXPECT_EQ((*end)["result"], "victory");
    EXPECT_EQ(b.count("spawn", "right"), 9) << "three enemy squads of three";
    EXPECT_GT(b.count("spawn", "left"), 9);
    EXPECT_GT(b.count("death"), 0) << "the two sides fought";
    EXPECT_GT(b.count("base_release"), 0) << "the stand-in sent its units on";
    EXPECT_GT(b.count("flag_picture"), 0);
    // Every enemy soldier the player killed pays 100.
    EXPECT_EQ((*end)["exp"], 100 * (*end)["kills"]["left"]["Soldiers"].get<int>());
    EXPECT_EQ(b.events.back()["event"], "end") << "the run ends with the battle";
}

TEST(Battle, LevelThreeWithNoSlotFilledIsLost) {
    const Battle b = play(3, 12, {});
    ASSERT_EQ(b.exitCode, 0);
    const nlohmann::json* end = b.end();
    ASSERT_NE(end, nullptr) << b.text;
    EXPECT_EQ((*end)["result"], "defeat");
    EXPECT_EQ(b.count("spawn", "left"), 0);
    EXPECT_EQ(b.count("spawn", "right"), 12) << "four squads of three";
    EXPECT_EQ((*end)["exp"], 0);
}

TEST(Battle, TheSameSeedPlaysTheSameBattleEventForEvent) {
    const Battle first = play(2, 5, {"Slot1=Soldier_Type1", "Slot2=Soldier_Type3"});
    const Battle second = play(2, 5, {"Slot1=Soldier_Type1", "Slot2=Soldier_Type3"});
    ASSERT_NE(first.end(), nullptr);
    ASSERT_GT(first.events.size(), 50u);
    EXPECT_EQ(first.text, second.text);
    EXPECT_EQ(first.seed, 5u);
    const Battle other = play(2, 6, {"Slot1=Soldier_Type1", "Slot2=Soldier_Type3"});
    EXPECT_NE(first.text, other.text) << "the seed is what decides";
}

// The campaign's first levels, whose enemy uses infantry only: the stand-in with two squad slots
// takes every flag before the time runs out, and the result panel's figures are the battle's own.
class CampaignLevel : public ::testing::TestWithParam<int> {};

TEST_P(CampaignLevel, PlaysToTheEnd) {
    const int level = GetParam();
    const Battle b = play(level, 100 + level, {"Slot1=Soldier_Type1", "Slot2=Soldier_Type3"});
    ASSERT_EQ(b.exitCode, 0);
    const nlohmann::json* end = b.end();
    ASSERT_NE(end, nullptr) << "level " << level;
    EXPECT_EQ((*end)["result"], "victory");
    EXPECT_LT((*end)["t"].get<double>(), 900);
    std::string lastPicture;
    int deathsLeft = 0, deathsRight = 0;
    for (const auto& e : b.events) {
        if (&e == end) break;
        if (e["event"] == "flag_picture") lastPicture = e["picture"];
        if (e["event"] == "death") ++(e["side"] == "left" ? deathsLeft : deathsRight);
        if (e["event"] == "spawn" && e["side"] == "right") {
            EXPECT_NE(e["name"].get<std::string>().find("soldier_type"), std::string::npos)
                << "infantry only";
        }
    }
    EXPECT_EQ(lastPicture, "Turkey") << "the battle was won by taking the last flag";
    // The enemy's losses are the player's kills, and infantry pays 100 a soldier.
    const nlohmann::json& kills = (*end)["kills"];
    EXPECT_EQ(kills["left"]["Soldiers"], deathsRight);
    EXPECT_EQ(kills["right"]["Soldiers"], deathsLeft);
    EXPECT_GT(deathsRight, 0);
    for (const char* side : {"left", "right"}) {
        for (const auto& [line, n] : kills[side].items()) {
            if (line != "Soldiers") {
                EXPECT_EQ(n, 0) << side << " " << line;
            }
        }
    }
    EXPECT_EQ((*end)["exp"], 100 * deathsRight);
}

INSTANTIATE_TEST_SUITE_P(OneToEight, CampaignLevel, ::testing::Range(1, 9));

}  // namespace
}  // namespace tv
