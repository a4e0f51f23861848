#include "platform/store/SettingsStore.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>

namespace tv {
namespace {

struct RunResult {
    int code;
    std::string output;
};

RunResult run(const std::string& args) {
    const std::string cmd = std::string(TV_TEST_BINARY) + " " + args + " 2>&1";
    FILE* p = ::popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 512> buf{};
    while (p && std::fgets(buf.data(), int(buf.size()), p)) out += buf.data();
    const int status = p ? ::pclose(p) : -1;
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST(CommandLine, HeadlessRunsForTheGivenGameTimeAndExitsCleanly) {
    test::TempDir data;
    const RunResult r = run("--headless --seconds 10 --data-dir " + data.path().string());
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(std::filesystem::exists(data.path())) << "the data folder is created";
}

TEST(CommandLine, BadArgumentsGiveAMessageAndExitCodeTwo) {
    test::TempDir data;
    const std::string dd = " --data-dir " + data.path().string();
    struct Case {
        std::string args;
        std::string words;
    };
    const Case cases[] = {
        {"--headless --seconds abc" + dd, "not a number of seconds"},
        {"--headless --seconds -3" + dd, "not a number of seconds"},
        {"--headless --frames 0" + dd, "--frames"},
        {"--headless --scene NoSuchScene --seconds 1" + dd, "scene 'NoSuchScene' not found"},
        {"--headless --set Slot1 --seconds 1" + dd, "KEY=VALUE"},
        {"--bogus" + dd, "--bogus"},
        {"--headless" + dd, "--seconds or --frames"},
    };
    for (const Case& c : cases) {
        const RunResult r = run(c.args);
        EXPECT_EQ(r.code, 2) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.words), std::string::npos) << c.args << "\n" << r.output;
    }
    EXPECT_EQ(run("--help").code, 0);
}

TEST(CommandLine, SetWritesTypedKeysBeforeTheFirstScene) {
    test::TempDir data;
    const RunResult r = run("--headless --frames 2 --set ActiveLevel=37 --set Slot1=Soldier_Type1 --set Name=-12x"
                      " --set Neg=-5 --data-dir " + data.path().string());
    ASSERT_EQ(r.code, 0) << r.output;
    ASSERT_TRUE(SettingsStore::open(data.path()));
    EXPECT_EQ(SettingsStore::GetInt("ActiveLevel"), 37);
    EXPECT_EQ(SettingsStore::GetString("Slot1"), "Soldier_Type1");
    EXPECT_EQ(SettingsStore::GetString("Name"), "-12x");
    EXPECT_EQ(SettingsStore::GetInt("Neg"), -5);
    SettingsStore::openInMemory();
}

}  // namespace
}  // namespace tv
