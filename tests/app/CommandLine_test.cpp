/*
 * Runs the game's binary as a child process through the shell and judges it from outside: by its
 * exit code, the text it prints and the files it leaves in temporary folders. Tests build an
 * argument string, hand it to run() and compare the result, with 0 for an accepted command line
 * and 2 for a refused one. Where stored values matter, the test opens the data folder with
 * SettingsStore in its own process once the child has ended. That store is reached through static
 * calls, so a test that opened a folder switches back to the in-memory store before it finishes.
 */
#include "platform/store/SettingsStore.h"
#include "support/TestWorld.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace tv {
namespace {

struct RunResult {
    int code;
    std::string output;
};

// The arguments pass through the shell unchanged, so a caller may quote inside them, as the empty
// folder name '' and the stray \xff byte below need. Error output is merged into standard output,
// so a test finds a message whichever stream carried it.
RunResult run(const std::string& args) {
    const std::string cmd = std::string(TV_TEST_BINARY) + " " + args + " 2>&1";
    FILE* p = ::popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 512> buf{};
    while (p && std::fgets(buf.data(), int(buf.size()), p)) out += buf.data();
    // pclose waits for the child to end, so its files are complete once run() returns. The status
    // it gives is in wait form and has to be unpacked. A child ended by a signal has no exit code
    // and is reported as -1, which matches neither 0 nor 2.
    const int status = p ? ::pclose(p) : -1;
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST(CommandLine, HeadlessRunsForTheGivenGameTimeAndExitsCleanly) {
    test::TempDir data;
    const RunResult r =
        run("--headless --scene MainScene --seconds 10 --stats --data-dir " + data.path().string());
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(std::filesystem::exists(data.path())) << "the data folder is created";
    // --stats: one line at the end with every figure, over every frame of the run.
    const std::regex line(
        R"(stats: frame ([0-9.]+) ms mean, ([0-9.]+) p50, ([0-9.]+) p99, ([0-9.]+) worst )"
        R"(\(([0-9]+) frames\); objects ([0-9]+), bodies ([0-9]+); peak memory ([0-9.]+) MiB)");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(r.output, m, line)) << r.output;
    // Group 0 is the whole match, so the figures start at 1: four times, then frames, objects,
    // bodies and memory. The mean is compared only with the worst frame, since a few slow frames
    // can lift it above the median or even above p99.
    const double mean = std::stod(m[1]), p50 = std::stod(m[2]), p99 = std::stod(m[3]),
                 worst = std::stod(m[4]);
    EXPECT_GT(mean, 0);
    EXPECT_LE(p50, p99);
    EXPECT_LE(p99, worst);
    EXPECT_LE(mean, worst);
    EXPECT_GT(std::stoi(m[5]), 100) << "10 s of game time, 1/60 s of real time a frame";
    EXPECT_GT(std::stoi(m[6]), 50) << "the battle's objects";
    EXPECT_GT(std::stoi(m[7]), 0) << "the ground and the bases at least";
    EXPECT_GT(std::stod(m[8]), 1);
}

// Each refused command line must give exit code 2 and a message that names the trouble. Code 2
// also tells a refusal from a crash, which run() reports as -1.
TEST(CommandLine, BadArgumentsGiveAMessageAndExitCodeTwo) {
    test::TempDir data;
    const std::string dd = " --data-dir " + data.path().string();
    // Refused before the store is opened: the profile here is never touched.
    test::TempDir untouched;
    // Used by the --set cases that must fail on the key or value alone. It is a second folder
    // because the other cases may leave files in the first one, and the check at the end needs a
    // folder that nothing else writes to.
    const std::string kept = " --data-dir " + untouched.path().string();
    struct Case {
        std::string args;
        std::string words;
    };
    // Expected words are fragments, mostly stopping before the upper limit, so a changed limit
    // does not break them. Several values sit just past an edge: 18446744073709551616 is 2 to the
    // 64th, one more than an unsigned 64-bit seed can hold, and 3000000000 is above the 32-bit
    // maximum of 2147483647. Others, such as 10s, 7x and 10x10junk, begin with a valid number and
    // catch a parser that stops early and accepts the rest.
    const Case cases[] = {
        {"--headless --seconds abc" + dd, "'abc' is not a number of seconds from 0 to"},
        {"--headless --seconds -3" + dd, "'-3' is not a number of seconds"},
        {"--headless --seconds inf" + dd, "'inf' is not a number of seconds"},
        {"--headless --seconds nan" + dd, "'nan' is not a number of seconds"},
        {"--headless --seconds 3e14" + dd, "'3e14' is not a number of seconds"},
        {"--headless --seconds 10s" + dd, "'10s' is not a number of seconds"},
        {"--headless --frames 0" + dd, "'0' is not a frame count from 1 to"},
        {"--headless --frames 18446744073709551616" + dd, "is not a frame count"},
        {"--headless --frames 1e3" + dd, "'1e3' is not a frame count"},
        {"--headless --frames -5" + dd, "'-5' is not a frame count"},
        {"--headless --frames 10000000000" + dd, "'10000000000' is not a frame count"},
        {"--headless --frames 2 --seed -1" + dd, "'-1' is not a seed: a whole number from 0 to"},
        {"--headless --frames 2 --seed 18446744073709551616" + dd, "is not a seed"},
        {"--headless --frames 2 --seed 7x" + dd, "'7x' is not a seed"},
        {"--headless --frames 2 --seed +7" + dd, "'+7' is not a seed"},
        {"--screenshot " + data.path().string() + "/s.png --size 10x10junk" + dd, "expected WxH"},
        {"--screenshot " + data.path().string() + "/s.png --size 0x10" + dd, "expected WxH"},
        {"--screenshot " + data.path().string() + "/s.png --size 9000x10" + dd, "expected WxH"},
        {"--screenshot " + data.path().string() + "/s.png --size 640" + dd, "expected WxH"},
        {"--screenshot " + data.path().string() + "/s.png --at inf" + dd, "'inf' is not a number of seconds"},
        {"--headless --scene NoSuchScene --seconds 1" + dd, "scene 'NoSuchScene' not found"},
        {"--headless --set Slot1 --seconds 1" + dd, "KEY=VALUE"},
        {"--bogus" + dd, "--bogus"},
        {"--headless --frames 2 --size 640x360" + dd, "--size needs --screenshot or --script"},
        {"--headless --script " + data.path().string() + "/no-such.script" + dd, "no-such.script"},
        {"--headless" + dd, "--seconds or --frames"},
        {"--headless --frames 2 --data-dir ''", "--data-dir: the folder name is empty"},
        {"--headless --frames 2 --set Level=10" + kept,
         "\"Level\" is not a key the game stores; did you mean \"ActiveLevel\"?"},
        {"--headless --frames 2 --set ActiveLevel=banana" + kept,
         "\"ActiveLevel\" holds a whole number from -2147483648 to 2147483647, not \"banana\""},
        {"--headless --frames 2 --set ActiveLevel=+-5" + kept, "not \"+-5\""},
        {"--headless --frames 2 --set PlayerExp=3000000000" + kept, "not \"3000000000\""},
        {"--headless --frames 2 --set 'PlayerName=\xff'" + kept, "the text for \"PlayerName\" is not UTF-8"},
    };
    for (const Case& c : cases) {
        const RunResult r = run(c.args);
        EXPECT_EQ(r.code, 2) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.words), std::string::npos) << c.args << "\n" << r.output;
    }
    // Asking for help is a success, unlike the unknown option --bogus above, which gives 2.
    EXPECT_EQ(run("--help").code, 0);
    EXPECT_TRUE(std::filesystem::is_empty(untouched.path())) << "a refused setting writes nothing";
}

// A damaged settings file never stops the game: it starts from first-run values, says which file
// and where, and keeps the file as it was.
TEST(CommandLine, ADamagedSettingsFileIsReportedKeptAndTheGameStarts) {
    struct Case {
        std::string content;
        std::string words;
    };
    // The three files fail at different depths. 1e400 is beyond a double, whose largest value is
    // about 1.8e308, so parsing itself fails. The 100000 nested brackets are well-formed JSON but
    // far over the limit of 64 levels. The last file is sound except for one value: 3000000000
    // does not fit 32 bits, and only that key is reported as dropped.
    const Case cases[] = {
        {R"({"format": 1, "keys": {"ActiveLevel": 1e400}})", "number overflow parsing '1e400' at byte"},
        {R"({"format": 1, "keys": {"Deep": )" + std::string(100000, '[') + std::string(100000, ']') + "}}",
         "nested deeper than 64 levels at /keys/Deep/0/0"},
        {R"({"format": 1, "keys": {"ActiveLevel": 57.0, "PlayerExp": 3000000000}})",
         "'PlayerExp' holds 3000000000, beyond a 32-bit integer; dropped"},
    };
    for (const Case& c : cases) {
        test::TempDir data;
        data.write("settings.json", c.content);
        const RunResult r = run("--headless --frames 2 --data-dir " + data.path().string());
        EXPECT_EQ(r.code, 0) << r.output;
        EXPECT_NE(r.output.find(c.words), std::string::npos) << r.output.substr(0, 2000);
        EXPECT_NE(r.output.find((data.path() / "settings.json").string()), std::string::npos);
        // The nested file alone is over 200000 bytes, so output under 5000 shows that the report
        // did not echo the content.
        EXPECT_LT(r.output.size(), 5000u) << "no value dumped whole";
        int aside = 0;
        // Only the start of the kept copy's name is matched, because the rest is not fixed here.
        // Counting the copies shows both that one was made and that a single start does not make
        // several.
        for (const auto& e : std::filesystem::directory_iterator(data.path())) {
            if (e.path().filename().string().starts_with("settings.json.damaged-")) {
                ++aside;
                std::ifstream in(e.path(), std::ios::binary);
                EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.content)
                    << "kept byte for byte";
            }
        }
        EXPECT_EQ(aside, 1) << r.output;
    }
}

// The accepting side of the limits tested above: 18446744073709551615 is the largest 64-bit seed,
// and one more is refused there. The size is also taken with a capital X, and a screenshot may be
// asked for at second 0.
TEST(CommandLine, GoodValuesAtTheEdgesOfTheirRangesAreTaken) {
    test::TempDir data;
    const std::string dd = " --data-dir " + data.path().string();
    const std::string shot = " --screenshot " + (data.path() / "s.png").string();
    const std::string cases[] = {
        "--headless --seconds 0.5" + dd,
        "--headless --frames 3 --seed 0" + dd,
        "--headless --frames 3 --seed 18446744073709551615" + dd,
        shot + " --size 64X48 --at 0" + dd,
    };
    for (const std::string& args : cases) {
        const RunResult r = run(args);
        EXPECT_EQ(r.code, 0) << args << "\n" << r.output;
    }
}

// Reads the name a finished run stored in its folder. The open is checked with EXPECT because
// gtest's ASSERT macros can only be used in functions returning void. Going back to the in-memory
// store keeps later code in this process from working on that folder.
std::string storedName(const std::filesystem::path& dir) {
    EXPECT_TRUE(SettingsStore::open(dir));
    std::string name = SettingsStore::GetString("PlayerName");
    SettingsStore::openInMemory();
    return name;
}

// Two new installations named alike by chance: one time in 8,999; three alike, never.
TEST(CommandLine, EachNewInstallationDrawsItsOwnNameAndOneSeedGivesOne) {
    std::set<std::string> names;
    for (int i = 0; i < 3; ++i) {
        test::TempDir data;
        const RunResult r = run("--headless --frames 1 --data-dir " + data.path().string());
        ASSERT_EQ(r.code, 0) << r.output;
        names.insert(storedName(data.path()));
    }
    // One differing name among the three is enough. With 8,999 equally likely names, two runs
    // agree once in 8,999, but all three agree only about once in 81 million, so this does not
    // fail by chance in practice.
    EXPECT_GT(names.size(), 1u) << *names.begin();
    std::set<std::string> seeded;
    // Both seeded runs need an empty folder of their own. In a shared one the second run would
    // find the name already stored, and the test would pass without the seed deciding anything.
    for (int i = 0; i < 2; ++i) {
        test::TempDir data;
        const RunResult r = run("--headless --frames 1 --seed 12345 --data-dir " + data.path().string());
        ASSERT_EQ(r.code, 0) << r.output;
        seeded.insert(storedName(data.path()));
    }
    EXPECT_EQ(seeded.size(), 1u);
}

// A file that cannot be opened gives an empty list, so callers check the size before they index
// into it.
std::vector<std::string> readLines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// An unseeded battle names its seed first; that seed replays it, whether or not the profile is new.
TEST(CommandLine, TheEventLogNamesTheSeedThatReplaysTheBattle) {
    test::TempDir first, second;
    // The text ends with the option --events, so the log's path must come directly after it. No
    // seed is given here: the first run has to choose one and write it down.
    const std::string battle = "--headless --autoplay --seconds 30 --set Slot1=Soldier_Type1 --events ";
    const RunResult r =
        run(battle + (first.path() / "a.jsonl").string() + " --data-dir " + first.path().string());
    ASSERT_EQ(r.code, 0) << r.output;
    const auto played = readLines(first.path() / "a.jsonl");
    ASSERT_GT(played.size(), 2u);
    const auto head = nlohmann::json::parse(played[0]);
    ASSERT_EQ(head.value("event", ""), "seed") << played[0];
    // Read as unsigned 64-bit, the full range --seed accepts, since a drawn seed may be too large
    // for a signed type.
    const uint64_t seed = head.at("seed").get<uint64_t>();

    // The second run starts from an existing profile: the first run's folder, copied.
    std::filesystem::copy(first.path() / "settings.json", second.path() / "settings.json");
    const RunResult again = run(battle + (second.path() / "b.jsonl").string() + " --seed " +
                                std::to_string(seed) + " --data-dir " + second.path().string());
    ASSERT_EQ(again.code, 0) << again.output;
    // The logs are compared whole, seed line included, so the replay must also name the same seed
    // at its head.
    EXPECT_EQ(readLines(second.path() / "b.jsonl"), played);
}

// The key decides the type, not the look of the value: -12 stays text for PlayerName, while -5
// becomes a number for PlayerExp. The flag name also carries a non-ASCII letter through the shell,
// the parser and the settings file.
TEST(CommandLine, SetWritesTypedKeysBeforeTheFirstScene) {
    test::TempDir data;
    const RunResult r =
        run("--headless --frames 2 --set ActiveLevel=37 --set Slot1=Soldier_Type1 --set PlayerName=-12"
            " --set PlayerExp=-5 --set PlayerFlag=Côte_d_Ivoire --data-dir " +
            data.path().string());
    ASSERT_EQ(r.code, 0) << r.output;
    ASSERT_TRUE(SettingsStore::open(data.path()));
    EXPECT_EQ(SettingsStore::GetInt("ActiveLevel"), 37);
    EXPECT_EQ(SettingsStore::GetString("Slot1"), "Soldier_Type1");
    EXPECT_EQ(SettingsStore::GetString("PlayerName"), "-12") << "a text key keeps digits as text";
    EXPECT_EQ(SettingsStore::GetInt("PlayerExp"), -5);
    EXPECT_EQ(SettingsStore::GetString("PlayerFlag"), "Côte_d_Ivoire");
    SettingsStore::openInMemory();
}

}  // namespace
}  // namespace tv
