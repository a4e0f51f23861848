// Whole runs through the interface: the game's binary driven by a --script, headless.
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace tv {
namespace {

// What one run of the binary left behind, copied into memory because play's temporary directory is
// gone once it returns. The -1 stands until a normal exit has been seen, and keys stays null when
// no settings were written.
struct ScriptRun {
    int exitCode = -1;
    std::string output;
    nlohmann::json keys;  // the settings store afterwards
    std::vector<nlohmann::json> events;

    // The pointer goes into events, so it lasts only as long as this ScriptRun does. Null means
    // the log holds no "end" event. The lookup is on a const object, so each logged line must have
    // an "event" field.
    const nlohmann::json* end() const {
        for (const auto& e : events) {
            if (e["event"] == "end") return &e;
        }
        return nullptr;
    }
    // What the script's `print` logged for an object.
    std::string printed(const std::string& object) const {
        // The object's path goes into the pattern unescaped, so a character special to regular
        // expressions would act as one. The first match wins: an object printed twice gives its
        // earlier text.
        const std::regex line("'" + object + "' reads '([^']*)'");
        std::smatch m;
        return std::regex_search(output, m, line) ? std::string(m[1]) : "<not printed>";
    }
};

// A missing file reads as an empty string, which play uses to tell that no settings were stored.
std::string readAll(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the script in a fresh data directory with a fixed seed and gathers all results before that
// directory is removed. The args come last and unquoted, so the shell splits them into separate
// options; the paths are in single quotes and stay whole.
ScriptRun play(const std::string& script, const std::string& args) {
    test::TempDir dir;
    dir.write("run.script", script);
    const auto events = dir.path() / "events.jsonl";
    const std::string cmd = std::string("SDL_AUDIODRIVER=dummy '") + TV_TEST_BINARY +
                            "' --headless --seed 7 --data-dir '" + dir.path().string() + "' --events '" +
                            events.string() + "' --script '" + (dir.path() / "run.script").string() + "' " +
                            args + " > '" + (dir.path() / "out.txt").string() + "' 2>&1";
    ScriptRun r;
    const int status = std::system(cmd.c_str());
    // std::system returns a wait status, not the exit code, and WEXITSTATUS means something only
    // after a normal exit.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.output = readAll(dir.path() / "out.txt");
    const std::string settings = readAll(dir.path() / "settings.json");
    if (!settings.empty()) r.keys = nlohmann::json::parse(settings)["keys"];
    std::istringstream lines(readAll(events));
    // One JSON object per line; a blank or half-written line makes parse throw and fails the test.
    for (std::string line; std::getline(lines, line);) r.events.push_back(nlohmann::json::parse(line));
    return r;
}

// An absent key reads as 0, so a check against 0 cannot tell "never stored" from "stored as 0".
// Where that matters, the tests ask keys.contains instead.
int key(const ScriptRun& r, const char* name) {
    return r.keys.contains(name) ? r.keys[name].get<int>() : 0;
}

// One battle shared by every check of a first campaign level played from the chooser.
TEST(ScriptedRun, FromTheChooserThroughAWonBattleBackToTheChooserWithLevelTwoOpen) {
    // The unlocked level is checked before ButtonClaim is clicked, so it may not depend on the
    // claim. The printed texts are compared below instead of in the script, because the experience
    // earned is known only from the event log.
    const ScriptRun r = play(R"(# a new player's first level
wait-scene MissionsScene 2
wait 0.5
expect-key MissionNo 1
expect-text Canvas/TopBar/TextMission MISSION 1
click LevelButton1
click ButtonPlay
wait-scene GameOpeningScene 3
expect-text Canvas/Card/TextMissionNo MISSION 1
expect-key VSMode 0
wait-scene MainScene 5
wait-shown Canvas/PanelGameOver 900
expect-text Canvas/PanelGameOver/TextHeader VICTORY
expect-key LastLevel 2
expect-key ActiveLevel 2
print Canvas/PanelGameOver/ButtonDoubleExp/TextInfo
click ButtonClaim
wait-shown Canvas/PanelGameOver/ButtonNext 10
print Canvas/PanelGameOver/LevelBar/ExpBarText
click ButtonNext
wait-scene MissionsScene 5
wait 1
expect-key ActiveLevel 2
print Canvas/TopBar/RankGroup/TextExp
print Canvas/TopBar/TextMission
)",
                             "--scene MissionsScene --autoplay --set Slot1=Soldier_Type1");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("every command passed"), std::string::npos);
    const nlohmann::json* end = r.end();
    ASSERT_NE(end, nullptr);
    EXPECT_EQ((*end)["result"], "victory");
    // The event log's figure is the reference for both the interface and the store. With 40, for
    // example, the texts must read "+40 EXP" and "40 / 1800", and PlayerExp must hold 40.
    const int exp = (*end)["exp"];
    ASSERT_GT(exp, 0) << "the player killed somebody";
    ASSERT_LT(exp, 1800) << "a first level does not raise the rank; the checks below assume it";
    EXPECT_EQ(r.printed("Canvas/PanelGameOver/ButtonDoubleExp/TextInfo"), "+" + std::to_string(exp) + " EXP");
    EXPECT_EQ(r.printed("Canvas/PanelGameOver/LevelBar/ExpBarText"), std::to_string(exp) + " / 1800");
    EXPECT_EQ(r.printed("Canvas/TopBar/RankGroup/TextExp"), std::to_string(exp) + " / 1800");
    EXPECT_EQ(r.printed("Canvas/TopBar/TextMission"), "MISSION 2");
    EXPECT_EQ(key(r, "PlayerExp"), exp);
    EXPECT_EQ(key(r, "PlayerRank"), 1);
    EXPECT_EQ(key(r, "LastLevel"), 2);
    EXPECT_EQ(key(r, "ActiveLevel"), 2);
    // MissionNo still names the level just played, while ActiveLevel has moved on to 2.
    EXPECT_EQ(key(r, "MissionNo"), 1);
    EXPECT_EQ(key(r, "VSMode"), 0);
    EXPECT_EQ(key(r, "NewItem"), 0) << "level 2 opens no troop";
    EXPECT_FALSE(r.keys.contains("VSEnemy"));
}

// There is no --autoplay here and the script does nothing until the panel shows, so the player's
// side is left to lose. Both levels start at 3, so a wrongly granted win would show as a changed
// number.
TEST(ScriptedRun, ALostBattleLeavesTheLevelsAndPaysNothingForNoKills) {
    const ScriptRun r = play(R"(wait-shown Canvas/PanelGameOver 900
expect-text Canvas/PanelGameOver/TextHeader DEFEAT
expect-key LastLevel 3
expect-key ActiveLevel 3
click ButtonNext
wait-scene MissionsScene 5
expect-key PlayerExp 0
expect-key LastLevel 3
)",
                             "--scene MainScene --set ActiveLevel=3 --set LastLevel=3");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const nlohmann::json* end = r.end();
    ASSERT_NE(end, nullptr);
    EXPECT_EQ((*end)["result"], "defeat");
    EXPECT_EQ(key(r, "PlayerRank"), 1);
}

TEST(ScriptedRun, EveryFailureNamesItsLineAndEndsTheRun) {
    struct Case {
        const char* script;
        int exitCode;
        const char* message;
    } cases[] = {
        {"wait 0.1\nclik ButtonPlay\n", 2, "run.script:2: unknown command 'clik'"},
        {"tap 10\n", 2, "run.script:1: expected tap <x> <y>"},
        {"# fine\n\nwait soon\n", 2, "run.script:3: 'soon' is not a number"},
        {"key hyperspace\n", 2, "run.script:1: unknown key 'hyperspace'"},
        {"expect-key LastLevl 1\n", 2,
         "run.script:1: 'LastLevl' is not a key of the game (did you mean 'LastLevel'?)"},
        {"expect-key LastLevel one\n", 2, "run.script:1: \"LastLevel\" holds a whole number"},
        {"wait 0.2\nexpect-key LastLevel 5\n", 1,
         "run.script:2: expect-key: \"LastLevel\" is '1', expected '5'"},
        {"click NoSuchButton\n", 1,
         "run.script:1: click: control 'NoSuchButton' not found (or not shown) in scene 'MissionsScene' "
         "after 5 s"},
        {"wait-scene MainScene 0.5\n", 1,
         "run.script:1: wait-scene: scene 'MainScene' not reached within 0.5 s (the active scene is "
         "'MissionsScene')"},
        {"expect-text Canvas/TopBar/TextMission MISSION 9\n", 1,
         "run.script:1: expect-text: 'Canvas/TopBar/TextMission' reads 'MISSION 1', expected 'MISSION 9'"},
        {"click-until ButtonPlay\n", 2, "run.script:1: expected click-until <control> <object> [timeout]"},
        {"click-until ButtonPlay Canvas/PanelGameOver soon\n", 2, "run.script:1: 'soon' is not a number"},
        // Pressed again and again until the time runs out.
        {"click-until LevelButton1 NoSuchPanel 0.5\n", 1,
         "run.script:1: click-until: 'NoSuchPanel' not shown within 0.5 s in scene 'MissionsScene'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const ScriptRun r = play(c.script, "--scene MissionsScene");
        EXPECT_EQ(r.exitCode, c.exitCode) << r.output;
        // Only part of the output is matched, as the message may follow the script's full path.
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("every command passed"), std::string::npos);
    }
}

TEST(ScriptedRun, ScreenshotsAreDrawnAtTheScriptsScreenSize) {
    test::TempDir shots;
    const auto png = shots.path() / "missions.png";
    // The picture goes to a directory of this test's own, since play's directory is deleted before
    // the file could be read.
    const ScriptRun r =
        play("wait 1\nscreenshot " + png.string() + "\n", "--scene MissionsScene --size 640x360");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::ifstream in(png, std::ios::binary);
    // The first 24 bytes of a PNG are the 8-byte signature, the header chunk's length and type at
    // 8 and 12, then width at 16 and height at 20. A missing or short file leaves zeros, which the
    // signature or size checks catch.
    std::string head(24, '\0');
    in.read(head.data(), 24);
    ASSERT_EQ(head.substr(1, 3), "PNG");
    // PNG stores its numbers with the highest byte first. The cast to uint8_t must come before
    // widening, or a byte of 0x80 and up could turn negative where char is signed. A width of 640
    // is the bytes 0, 0, 2, 0x80: 2 * 256 + 128.
    auto be32 = [&](size_t at) {
        return (uint32_t(uint8_t(head[at])) << 24) | (uint32_t(uint8_t(head[at + 1])) << 16) |
               (uint32_t(uint8_t(head[at + 2])) << 8) | uint32_t(uint8_t(head[at + 3]));
    };
    EXPECT_EQ(be32(16), 640u);
    EXPECT_EQ(be32(20), 360u);
}

}  // namespace
}  // namespace tv
