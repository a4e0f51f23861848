// A new player's first run, whole, through the interface: tests/fixtures/first-run.script played once by the
// game's binary, headless and offline, from an empty data folder. Every check below reads that one run.
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace tv {
namespace {

// A missing file reads as empty text, which firstRun() relies on when the game ended before
// writing its settings or events.
std::string readAll(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// What the single run left behind, copied into memory. The defaults stand for a run that produced
// nothing: exit code -1, null keys and empty lists. That is why the tests assert the exit code
// before they look at anything else.
struct FirstRun {
    int exitCode = -1;
    std::string output;
    nlohmann::json keys;
    std::vector<nlohmann::json> events;
    std::vector<std::filesystem::path> screenshots;

    // Gives the text the script's run printed for an interface object, taking the first match if
    // it was printed more than once. The object's path goes into the pattern as it is, so it must
    // hold no characters special to regular expressions. The fallback text equals no expected
    // value, so a missing line fails the comparison and shows why.
    std::string printed(const std::string& object) const {
        const std::regex line("'" + object + "' reads '([^']*)'");
        std::smatch m;
        return std::regex_search(output, m, line) ? std::string(m[1]) : "<not printed>";
    }
    // Finds the first event of that name, or null. The pointer leads into the events list, which
    // stays valid because the run is kept in a static.
    const nlohmann::json* event(const std::string& name) const {
        for (const auto& e : events) {
            if (e["event"] == name) return &e;
        }
        return nullptr;
    }
};

// The first test to call this plays the game, and later calls in the same process return the
// stored result. No test depends on another having gone before, so each can also be run alone.
const FirstRun& firstRun() {
    static const FirstRun run = [] {
        static test::TempDir dir;  // kept to the end, so the screenshots can be looked at
        const auto data = dir.path() / "data";
        std::filesystem::create_directories(data);
        const auto events = dir.path() / "events.jsonl";
        // The shell changes into the temporary folder first, so out.txt and files the script names
        // by relative path land there. The screenshots are collected from that folder afterwards,
        // not from the data folder inside it.
        const std::string cmd = "cd '" + dir.path().string() + "' && SDL_AUDIODRIVER=dummy '" +
                                TV_TEST_BINARY +
                                "' --headless --offline --seed 7 --scene LoadingScene --data-dir '" +
                                data.string() + "' --events '" + events.string() + "' --script '" +
                                TV_TEST_FIXTURES + "/first-run.script' > out.txt 2>&1";
        FirstRun r;
        const int status = std::system(cmd.c_str());
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.output = readAll(dir.path() / "out.txt");
        const std::string settings = readAll(data / "settings.json");
        // The JSON parser throws on empty text, so without this check a run that wrote no settings
        // would end in an exception instead of a failed exit code check.
        if (!settings.empty()) r.keys = nlohmann::json::parse(settings)["keys"];
        std::istringstream lines(readAll(events));
        for (std::string line; std::getline(lines, line);) r.events.push_back(nlohmann::json::parse(line));
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
            if (e.path().extension() == ".png") r.screenshots.push_back(e.path());
        }
        return r;
    }();
    return run;
}

TEST(FirstRun, EveryStepOfTheScriptPasses) {
    const FirstRun& r = firstRun();
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("every command passed"), std::string::npos) << r.output;
}

TEST(FirstRun, TheFirstBattleIsWonByTheTroopTheTutorialGave) {
    const FirstRun& r = firstRun();
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const nlohmann::json* end = r.event("end");
    ASSERT_NE(end, nullptr);
    EXPECT_EQ((*end)["result"], "victory");
    // A set, because the same troop is deployed many times: the comparison asks which names
    // appeared, not how often.
    std::set<std::string> deployed;
    for (const auto& e : r.events) {
        if (e["event"] == "spawn" && e["side"] == "left") deployed.insert(e["name"].get<std::string>());
    }
    EXPECT_EQ(deployed, std::set<std::string>{"soldier_type2(Clone)"}) << "only the army slot deploys";
}

TEST(FirstRun, TheExperienceIsCreditedAndShownOnEveryRankBar) {
    const FirstRun& r = firstRun();
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const nlohmann::json* end = r.event("end");
    ASSERT_NE(end, nullptr);
    const int exp = (*end)["exp"];
    ASSERT_GT(exp, 0);
    ASSERT_LT(exp, 1800) << "the first level does not raise the rank; the checks below assume it";
    // The figure comes from the battle's own end event, so the panel, both bars and the store are
    // held to one source. With 900 experience they would read "+900 EXP" and "900 / 1800", and the
    // store would hold 900.
    EXPECT_EQ(r.printed("Canvas/PanelGameOver/ButtonDoubleExp/TextInfo"), "+" + std::to_string(exp) + " EXP");
    const std::string bar = std::to_string(exp) + " / 1800";
    EXPECT_EQ(r.printed("Canvas/PanelGameOver/LevelBar/ExpBarText"), bar);
    EXPECT_EQ(r.printed("Canvas/TopBar/RankGroup/TextExp"), bar);
    EXPECT_EQ(r.keys.value("PlayerExp", -1), exp);
}

// Every key of the game's table, as a first run leaves it: the ones written, and the ones still absent.
TEST(FirstRun, TheStoreHoldsWhatAFirstRunLeaves) {
    const FirstRun& r = firstRun();
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const nlohmann::json& k = r.keys;
    // Values are compared as JSON, so the type counts too: a rank stored as the text "1" would not
    // equal the number 1. After the one victory LastLevel and ActiveLevel stand at 2, while
    // MissionNo is still 1.
    const struct {
        const char* key;
        nlohmann::json value;
    } written[] = {
        {"PlayerName", "Vale"}, {"PlayerFlag", "Angola"},
        {"PlayerRank", 1},      {"LastLevel", 2},
        {"ActiveLevel", 2},     {"TutorialStep", 7},
        {"Soldier_Type2", 1},   {"Slot1", "Soldier_Type2"},
        {"VSMode", 0},          {"MissionNo", 1},
        {"SoundOff", 0},        {"LastScene", "MissionsScene"},
        {"NotifShowed", 1},  // the reminder is scheduled once
    };
    for (const auto& w : written) {
        SCOPED_TRACE(w.key);
        ASSERT_TRUE(k.contains(w.key));
        EXPECT_EQ(k[w.key], w.value);
    }
    EXPECT_FALSE(k.value("VersionNo", std::string()).empty());
    // Never written by a first run (or written as nothing): they read as 0 or "".
    for (const char* absent :
         {"NewItem", "FinishNewItem", "Soldier_Type1", "Slot2", "VSEnemy", "EnemySlot1", "EnemyFlagNo",
          "VSMapNo", "IsLast", "MapNo", "GroundNo", "CameraOff", "Rated", "RewardType", "DoubleButtonType",
          "useRewardedGetItem", "useMobileNotification"}) {
        SCOPED_TRACE(absent);
        // An absent key passes, and one that is present must hold 0 or empty text.
        if (!k.contains(absent)) continue;
        EXPECT_TRUE(k[absent] == 0 || k[absent] == "") << k[absent];
    }
}

TEST(FirstRun, TheKeyMomentsAreDrawn) {
    const FirstRun& r = firstRun();
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // The count is tied to the script: adding or removing a screenshot there means changing it
    // here.
    EXPECT_EQ(r.screenshots.size(), 8u);
    for (const auto& p : r.screenshots) {
        SCOPED_TRACE(p.string());
        EXPECT_GT(std::filesystem::file_size(p), 10000u) << "a drawn frame, not an empty one";
    }
}

}  // namespace
}  // namespace tv
