// Battles with the strike machines, played headless by the game's binary with the stand-in
// player: every type deployed through its slot (and the target marker), seen at its work in the
// event log; and late campaign levels whose enemy fields its own strike machines.
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace tv {
namespace {

using Json = nlohmann::json;

std::vector<Json> playBattle(int level, uint64_t seed, const std::vector<std::string>& slots, int seconds) {
    test::TempDir dir;
    const auto log = dir.path() / "events.jsonl";
    std::string cmd =
        std::string("SDL_AUDIODRIVER=dummy '") + TV_TEST_BINARY +
        "' --headless --scene MainScene --autoplay --seconds " + std::to_string(seconds) + " --seed " +
        std::to_string(seed) + " --data-dir '" + dir.path().string() + "' --events '" + log.string() +
        "' --set PlayerFlag=Turkey --set ActiveLevel=" + std::to_string(level) +
        " --set LastLevel=" + std::to_string(level) + " --set MissionNo=" + std::to_string(level);
    for (size_t i = 0; i < slots.size(); ++i) cmd += " --set Slot" + std::to_string(i + 1) + "=" + slots[i];
    cmd += " > '" + (dir.path() / "out.txt").string() + "' 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::vector<Json> events;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) events.push_back(Json::parse(line));
    return events;
}

std::string unitOf(const Json& e, const char* field = "name") {
    std::string n = e.value(field, "");
    const auto clone = n.find("(Clone)");
    return clone == std::string::npos ? n : n.substr(0, clone);
}

Json prefab(const std::string& path) {
    std::ifstream in(std::string(TV_ASSETS_DIR_FOR_TESTS) + "/" + path + ".prefab.json");
    return Json::parse(in);
}

// Events of `event` whose `field` names the unit (without "(Clone)").
std::vector<Json> of(const std::vector<Json>& b, const std::string& event, const std::string& unit,
                     const char* field = "name") {
    std::vector<Json> out;
    for (const Json& e : b) {
        if (e["event"] == event && unitOf(e, field) == unit) out.push_back(e);
    }
    return out;
}
// The first spawn of the player's unit; for a targeted support the marker fired just then
// with its code.
const Json* firstSpawn(const std::vector<Json>& b, const std::string& unit, int code) {
    for (size_t i = 0; i < b.size(); ++i) {
        if (b[i]["event"] != "spawn" || unitOf(b[i]) != unit) continue;
        EXPECT_EQ(b[i]["side"], "left") << unit;
        if (code > 0) {
            const Json* marker = nullptr;
            for (size_t k = i; k-- > 0;) {
                if (b[k]["event"] == "target") {
                    marker = &b[k];
                    break;
                }
            }
            EXPECT_NE(marker, nullptr) << unit << " came without the marker";
            if (marker) {
                EXPECT_EQ((*marker)["code"], code) << unit;
                EXPECT_EQ((*marker)["t"], b[i]["t"]) << unit << " comes when the marker fires";
            }
        }
        return &b[i];
    }
    ADD_FAILURE() << unit << " was never deployed";
    return nullptr;
}

std::vector<std::vector<Json>> battles;

void cannonsLobTheirShells() {
    for (int t = 1; t <= 5; ++t) {
        const std::string unit = "cannon_type" + std::to_string(t);
        const Json* spawn = firstSpawn(battles[0], unit, t);
        if (!spawn) continue;
        const auto shells = of(battles[0], "shell", unit, "by");
        if (shells.empty()) {
            ADD_FAILURE() << unit << " fired no shell";
            continue;
        }
        EXPECT_EQ(unitOf(shells[0]), t == 1 ? "bullet_cannon" : "bullet_cannon" + std::to_string(t));
        EXPECT_NEAR(shells[0]["t"].get<double>() - (*spawn)["t"].get<double>(), 2.3, 0.05) << unit;
        EXPECT_GT(shells[0]["speed"].get<double>(), 0) << unit;
    }
}

void droneBombsAtTheMarker() {
    const Json* spawn = firstSpawn(battles[0], "drone_type1", 6);
    ASSERT_NE(spawn, nullptr);
    const auto bombs = of(battles[0], "bomb", "drone_type1", "by");
    ASSERT_FALSE(bombs.empty());
    EXPECT_EQ(unitOf(bombs[0]), "bomb_type1");
    EXPECT_NEAR(bombs[0]["y"].get<double>(), 1.62, 1e-3);
}

void aircraftLayWholeSticks() {
    for (int t = 1; t <= 5; ++t) {
        const std::string unit = "aircraft_type" + std::to_string(t);
        if (!firstSpawn(battles[1], unit, 6 + t)) continue;
        const Json settings = prefab("Prefabs/Supports/Aircrafts/" + unit)["components"][0];
        const auto bombs = of(battles[1], "bomb", unit, "by");
        const int stick = settings["dropCount"].get<int>();
        EXPECT_GE(int(bombs.size()), stick) << unit << " ran out of time before its run ended";
        if (bombs.empty()) continue;
        EXPECT_EQ(unitOf(bombs[0]), settings["bombname"].get<std::string>()) << unit;
        EXPECT_EQ(bombs[0]["from"], "left");
    }
}

void launchersKeepTheirTimetables() {
    const int launches[] = {1, 3, 3, 0, 0};
    for (int t = 1; t <= 5; ++t) {
        const std::string unit = "ballistics_type" + std::to_string(t);
        const Json* spawn = firstSpawn(battles[2], unit, 11 + t);
        if (!spawn) continue;
        const auto strikes = of(battles[2], "strike", unit, "by");
        const auto rockets = of(battles[2], "rocket", unit, "by");
        if (strikes.empty()) {
            ADD_FAILURE() << unit << " never struck";
            continue;
        }
        EXPECT_EQ(unitOf(strikes[0]), "Rocket" + std::to_string(t));
        EXPECT_NEAR(strikes[0]["y"].get<double>(), -2.64 + 20, 0.5) << unit << " falls from 20 up";
        // Launches of the first launcher: they come before its first strike.
        int early = 0;
        for (const Json& r : rockets) early += r["t"].get<double>() < strikes[0]["t"].get<double>();
        EXPECT_EQ(early, launches[t - 1]) << unit;
    }
}

void helicoptersFireAndTheTransportUnloads() {
    for (int t = 1; t <= 4; ++t) {
        const std::string unit = "helicopter_type" + std::to_string(t);
        if (!firstSpawn(battles[3], unit, 0)) continue;
        EXPECT_FALSE(of(battles[3], "fire", unit + "_body").empty()) << unit << " never fired";
    }
    ASSERT_NE(firstSpawn(battles[3], "helicopter_type5", 0), nullptr);
    const auto unloads = of(battles[3], "unload", "helicopter_type5");
    ASSERT_GE(unloads.size(), 6u);
    std::vector<int> types;
    for (size_t i = 0; i < 6; ++i) types.push_back(unloads[i]["soldier"].get<int>());
    EXPECT_EQ(types, (std::vector<int>{4, 4, 4, 4, 3, 6}));
    // Each squad stands behind the helicopter, on the ground.
    const double x0 = unloads[0]["x"].get<double>();
    int landed = 0;
    for (const Json& e : battles[3]) {
        if (e["event"] != "spawn" || e["side"] != "left" || unitOf(e) != "soldier_type4") continue;
        const double x = e["x"].get<double>();
        landed += x < x0 && x > x0 - 4;
    }
    EXPECT_GE(landed, 4);
}

// Four battles of level 1, each with five strike slots and a squad or the drone in the sixth,
// shared by the checks of every type.
TEST(StrikeDeployment, EveryStrikeTypeDeployedThroughItsSlotDoesItsJob) {
    const std::vector<std::vector<std::string>> armies = {
        {"Cannon_Type1", "Cannon_Type2", "Cannon_Type3", "Cannon_Type4", "Cannon_Type5", "Drone_Type1"},
        {"Aircraft_Type1", "Aircraft_Type2", "Aircraft_Type3", "Aircraft_Type4", "Aircraft_Type5",
         "Soldier_Type1"},
        {"Ballistics_Type1", "Ballistics_Type2", "Ballistics_Type3", "Ballistics_Type4", "Ballistics_Type5",
         "Soldier_Type1"},
        {"Helicopter_Type1", "Helicopter_Type2", "Helicopter_Type3", "Helicopter_Type4", "Helicopter_Type5",
         "Soldier_Type1"}};
    battles.clear();
    for (size_t i = 0; i < armies.size(); ++i) battles.push_back(playBattle(1, 21 + i, armies[i], 120));
    ASSERT_EQ(battles.size(), 4u);
    cannonsLobTheirShells();
    droneBombsAtTheMarker();
    aircraftLayWholeSticks();
    launchersKeepTheirTimetables();
    helicoptersFireAndTheTransportUnloads();
}

// Late campaign levels: the enemy's support chains field cannons, helicopters, aircraft and
// launchers, and the battles play to their end with a mixed army of the player's.
TEST(StrikeCampaign, LateLevelsBringTheEnemysStrikeMachines) {
    const std::vector<std::string> army = {"Cannon_Type3",     "Aircraft_Type2", "Helicopter_Type2",
                                           "Ballistics_Type2", "Soldier_Type1",  "Soldier_Type3"};
    std::set<std::string> kinds;
    int fired = 0;  // the enemy's bombs, shells, rockets and strikes over the three battles
    // Battles end early, so a level's draws are seen over two or three of them.
    for (const auto& [level, seed] :
         {std::pair{77, 12}, {150, 12}, {200, 12}, {77, 13}, {200, 13}, {150, 14}}) {
        const std::vector<Json> b = playBattle(level, seed, army, 900);
        bool ended = false;
        int machines = 0;
        std::map<std::string, int> work;  // their shots, by event
        for (const Json& e : b) {
            ended = ended || e["event"] == "end";
            if (e.value("from", "") == "right") ++work[e["event"].get<std::string>()];
            if (e["event"] != "spawn" || e["side"] != "right") continue;
            const std::string unit = unitOf(e);
            for (const char* kind : {"cannon", "helicopter", "aircraft", "ballistics"}) {
                if (unit.rfind(kind, 0) == 0) {
                    kinds.insert(kind);
                    ++machines;
                }
            }
        }
        EXPECT_TRUE(ended) << "level " << level << " played to its end";
        EXPECT_GT(machines, 0) << "level " << level;
        fired += work["bomb"] + work["shell"] + work["strike"] + work["rocket"];
    }
    EXPECT_EQ(kinds, (std::set<std::string>{"aircraft", "ballistics", "cannon", "helicopter"}));
    EXPECT_GT(fired, 0) << "the enemy's machines fired nothing";
}

// The enemy's front stood at its home base, beyond the view's drag limits: the stand-in player
// moved the view toward it, found it still outside the aiming band and waited for ever with the
// marker open, deploying nothing more (found by the sanitizer soak, level 145). It now presses at
// the band's edge, so the player's slots keep being pressed for the whole battle.
TEST(StrikeCampaign, TheStandInAimsAStrikeAtAFrontBeyondTheViewAndPlaysOn) {
    const std::vector<Json> b = playBattle(145, 20261369,
                                           {"Vehicle_Type3", "Cannon_Type3", "Aircraft_Type5", "Tank_Type5",
                                            "Tank_Type3", "Soldier_Type5", "Soldier_Type5"},
                                           150);
    double lastSpawn = 0, longestGap = 0;
    int targets = 0;
    for (const Json& e : b) {
        if (e["event"] == "end") break;
        if (e["event"] == "target") ++targets;
        if (e["event"] != "spawn" || e["side"] != "left") continue;
        longestGap = std::max(longestGap, e["t"].get<double>() - lastSpawn);
        lastSpawn = e["t"].get<double>();
    }
    EXPECT_GT(targets, 4) << "strikes were aimed again and again";
    EXPECT_GT(lastSpawn, 120) << "the player still deploys late in the battle";
    EXPECT_LT(longestGap, 40) << "no long pause without a deployment";
}

}  // namespace
}  // namespace tv
