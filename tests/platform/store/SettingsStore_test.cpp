#include "platform/core/Log.h"
#include "platform/store/SettingsStore.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <random>

namespace tv {
namespace {

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class SettingsStoreTest : public ::testing::Test {
protected:
    void TearDown() override { SettingsStore::openInMemory(); }
    test::TempDir dir;
};

TEST_F(SettingsStoreTest, AbsentKeysReadZeroOrEmptyAndTypesStayApart) {
    ASSERT_TRUE(SettingsStore::open(dir.path()));
    EXPECT_EQ(SettingsStore::GetInt("PlayerRank"), 0);
    EXPECT_EQ(SettingsStore::GetString("Slot1"), "");
    SettingsStore::SetString("PlayerName", "Player1234");
    EXPECT_EQ(SettingsStore::GetInt("PlayerName"), 0) << "a string key read as an integer is absent";
    SettingsStore::SetInt("PlayerName", 3);
    EXPECT_EQ(SettingsStore::GetString("PlayerName"), "") << "a later write of the other kind replaces it";
    SettingsStore::SetInt("Big", INT32_MIN);
    EXPECT_EQ(SettingsStore::GetInt("Big"), INT32_MIN);
}

TEST_F(SettingsStoreTest, ValuesSurviveARestartAndDeleteAllWipesThem) {
    {
        World world;
        world.addSystem<StoreSystem>();
        ASSERT_TRUE(SettingsStore::open(dir.path()));
        SettingsStore::SetInt("PlayerRank", 7);
        SettingsStore::SetString("PlayerFlag", "Turkey");
        SettingsStore::SetString("PlayerName", "Şahin ünal \"quoted\"");
        EXPECT_TRUE(SettingsStore::dirty());
        world.step(1.0f / 60);
        EXPECT_FALSE(SettingsStore::dirty()) << "durable by the end of the frame";
    }
    SettingsStore::openInMemory();
    ASSERT_TRUE(SettingsStore::open(dir.path()));
    EXPECT_EQ(SettingsStore::GetInt("PlayerRank"), 7);
    EXPECT_EQ(SettingsStore::GetString("PlayerFlag"), "Turkey");
    EXPECT_EQ(SettingsStore::GetString("PlayerName"), "Şahin ünal \"quoted\"");

    SettingsStore::DeleteAll();
    ASSERT_TRUE(SettingsStore::Save());
    ASSERT_TRUE(SettingsStore::open(dir.path()));
    EXPECT_FALSE(SettingsStore::HasKey("PlayerRank"));
}

TEST_F(SettingsStoreTest, ADamagedFileIsKeptAsideReportedAndTheStoreStartsFresh) {
    ASSERT_TRUE(SettingsStore::open(dir.path()));
    SettingsStore::SetInt("PlayerRank", 4);
    SettingsStore::SetString("PlayerName", "Player5555");
    ASSERT_TRUE(SettingsStore::Save());
    const std::string good = readFile(SettingsStore::file());

    struct Case {
        const char* what;
        std::string content;
    };
    const Case cases[] = {
        {"cut short", good.substr(0, good.size() / 2)},
        {"garbage", std::string("\x00\xff\x13garbage{{", 12)},
        {"empty", ""},
        {"wrong shape", "[1, 2, 3]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir d;
        d.write("settings.json", c.content);
        log::Capture cap;
        EXPECT_FALSE(SettingsStore::open(d.path()));
        EXPECT_EQ(SettingsStore::GetInt("PlayerRank"), 0);
        ASSERT_EQ(cap.lines().size(), 1u);
        EXPECT_NE(cap.lines()[0].message.find("damaged"), std::string::npos);
        // The damaged content is kept, byte for byte, under another name.
        int aside = 0;
        for (const auto& e : std::filesystem::directory_iterator(d.path())) {
            if (e.path().filename().string().rfind("settings.json.damaged-", 0) == 0) {
                ++aside;
                EXPECT_EQ(readFile(e.path()), c.content);
            }
        }
        EXPECT_EQ(aside, 1);
        // The store works on: a new value is saved to a fresh file.
        SettingsStore::SetInt("PlayerRank", 1);
        ASSERT_TRUE(SettingsStore::Save());
        ASSERT_TRUE(SettingsStore::open(d.path()));
        EXPECT_EQ(SettingsStore::GetInt("PlayerRank"), 1);
    }
}

TEST_F(SettingsStoreTest, AKeyOfAnUnknownKindIsSkippedAndTheRestKept) {
    dir.write("settings.json", R"({"format": 1, "keys": {"PlayerRank": 3, "Odd": 1.5, "Huge": 99999999999,
                                   "PlayerName": "Player1001"}})");
    log::Capture cap;
    ASSERT_TRUE(SettingsStore::open(dir.path()));
    EXPECT_EQ(SettingsStore::GetInt("PlayerRank"), 3);
    EXPECT_EQ(SettingsStore::GetString("PlayerName"), "Player1001");
    EXPECT_FALSE(SettingsStore::HasKey("Odd"));
    EXPECT_FALSE(SettingsStore::HasKey("Huge"));
    EXPECT_EQ(cap.lines().size(), 2u);
}

// A process killed in the middle of saving leaves either the previous or the new content, whole.
TEST_F(SettingsStoreTest, KilledWhileSavingLeavesAWholeFile) {
    std::mt19937 rng(12345);
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            SettingsStore::open(dir.path());
            for (int i = 0;; ++i) {
                // Each generation writes every key with the same number, and a large value so
                // that writes take a while.
                for (int k = 0; k < 50; ++k) SettingsStore::SetInt("key" + std::to_string(k), i);
                SettingsStore::SetString("bulk", std::string(20000 + (i % 7) * 1000, char('a' + i % 26)));
                SettingsStore::Save();
            }
        }
        ::usleep(2000 + rng() % 30000);
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);

        log::Capture cap;
        ASSERT_TRUE(SettingsStore::open(dir.path())) << "the file was left damaged";
        if (!SettingsStore::HasKey("key0")) continue;  // killed before the first save
        const int generation = SettingsStore::GetInt("key0");
        for (int k = 0; k < 50; ++k) ASSERT_EQ(SettingsStore::GetInt("key" + std::to_string(k)), generation);
        const std::string bulk = SettingsStore::GetString("bulk");
        ASSERT_EQ(bulk.size(), size_t(20000 + (generation % 7) * 1000));
        ASSERT_EQ(bulk.find_first_not_of(char('a' + generation % 26)), std::string::npos);
    }
}

}  // namespace
}  // namespace tv
