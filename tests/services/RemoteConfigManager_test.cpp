// The remote switches fetched from a service of the test's own: origins, the kept copy and its
// ETag, the install id, and answers that must change nothing.
#include "services/RemoteConfigManager.h"

#include "platform/core/Log.h"
#include "platform/net/Http.h"
#include "platform/store/SettingsStore.h"
#include "services/InstallId.h"
#include "services/OfflineMode.h"
#include "services/ServiceAddresses.h"
#include "support/LocalServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace tv {
namespace {

using test::LocalServer;

// Runs the manager against an HTTPS server of its own, with the settings, the kept answer and the
// install id in a temporary folder. The service address, the certificates, the offline mode and
// the store are global, so TearDown puts them back.
class RemoteConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Taken before the first ASSERT, because gtest runs TearDown even when SetUp stops early,
        // and TearDown writes this value back.
        saved = ServiceAddresses::current();
        ASSERT_TRUE(server.running());
        ServiceAddresses::current().remoteConfig = server.url("/switches");
        // The server presents its own certificate, which the client would not accept unless it is
        // given here.
        Http::setTrustedCertificates(server.certificate());
        ASSERT_TRUE(SettingsStore::open(dir.path()));
        manager = &world.CreateGameObject("RemoteConfigManager").AddComponent<RemoteConfigManager>();
    }
    void TearDown() override {
        // Requests still open are dropped first, before the manager and the server they refer to
        // are destroyed with the fixture.
        Http::cancelAll();
        Http::setTrustedCertificates({});
        ServiceAddresses::current() = saved;
        OfflineMode::setForThisRun(false);
        SettingsStore::openInMemory();
    }

    // Starts the fetch and hands answers over, as the frame does, until it completes.
    std::shared_ptr<RemoteConfigTask> fetch() {
        auto task = manager->InitializeAndFetchRemoteConfigAsync();
        // The task completes only through Http::deliver() on this thread, so the loop has to keep
        // calling it. The limit of fifteen seconds turns a lost answer into a failed check instead
        // of an endless wait.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (!task->IsCompleted && std::chrono::steady_clock::now() < until) {
            Http::deliver();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_TRUE(task->IsCompleted);
        return task;
    }

    // Each value differs from its default (Type1, 0 and 0), so a key wrongly reset to the default
    // shows up in expectPreset().
    void preset() {
        SettingsStore::SetString("DoubleButtonType", "Type3");
        SettingsStore::SetInt("useRewardedGetItem", 1);
        SettingsStore::SetInt("useMobileNotification", 4);
    }
    void expectPreset(const std::string& context) {
        EXPECT_EQ(SettingsStore::GetString("DoubleButtonType"), "Type3") << context;
        EXPECT_EQ(SettingsStore::GetInt("useRewardedGetItem"), 1) << context;
        EXPECT_EQ(SettingsStore::GetInt("useMobileNotification"), 4) << context;
    }

    LocalServer server{LocalServer::Kind::Https};
    test::TempDir dir;
    ServiceAddresses saved;
    World world;
    RemoteConfigManager* manager = nullptr;
};

TEST_F(RemoteConfigTest, OfflineLogsTheWarningOnceAndChangesNothing) {
    preset();
    OfflineMode::setForThisRun(true);
    log::Capture logged;
    const auto task = manager->InitializeAndFetchRemoteConfigAsync();
    // No deliver() has run at this point, so the task must have been completed inside the call
    // itself.
    EXPECT_TRUE(task->IsCompleted) << "completes at once";
    EXPECT_EQ(logged.count("No internet connection — skipping remote config."), 1);
    expectPreset("offline");
    EXPECT_TRUE(server.requests().empty());
    EXPECT_FALSE(std::filesystem::exists(dir.path() / InstallId::kFileName)) << "no id is made for nothing";
}

TEST_F(RemoteConfigTest, AFreshAnswerIsStoredAndLoggedAndItsMissingKeyReadsTheDefault) {
    preset();
    server.route("/switches",
                 {{"status", 200}, {"body", R"({"useRewardedGetItem": true, "useMobileNotification": 2})"}});
    log::Capture logged;
    fetch();
    // The preset was Type3. A key missing from a fresh answer is therefore written with its
    // default, not left as it was.
    EXPECT_EQ(SettingsStore::GetString("DoubleButtonType"), "Type1");
    EXPECT_EQ(SettingsStore::GetInt("useRewardedGetItem"), 1);
    EXPECT_EQ(SettingsStore::GetInt("useMobileNotification"), 2);
    EXPECT_TRUE(logged.contains("doubleButtonType = Type1"));
    // The switch is logged as the word True but stored as the integer 1, since it is read back
    // with GetInt.
    EXPECT_TRUE(logged.contains("useRewardedGetItem = True"));
    EXPECT_TRUE(logged.contains("useMobileNotification = 2"));
}

// The first fetch stores Type2 and keeps the body with its ETag. The second sends that ETag, and
// an unchanged answer must leave the settings alone even though they now differ from the copy.
TEST_F(RemoteConfigTest, AnUnchangedAnswerComesFromTheKeptCopyAndWritesNothing) {
    server.route("/switches",
                 {{"status", 200}, {"body", R"({"doubleButtonType": "Type2"})"}, {"etag", "\"v1\""}});
    fetch();
    EXPECT_EQ(SettingsStore::GetString("DoubleButtonType"), "Type2");
    // Changed since, by anything: an answer from the copy must not put it back.
    preset();
    log::Capture logged;
    fetch();
    expectPreset("after a 304");
    EXPECT_FALSE(logged.contains("doubleButtonType = Type2"));

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    // There is no copy before the first fetch, so it must not send a condition. The second one
    // returns the ETag exactly as received, quotes included.
    EXPECT_FALSE(requests[0]["headers"].contains("if-none-match"));
    EXPECT_EQ(requests[1]["headers"]["if-none-match"], "\"v1\"");
    // One anonymous id, kept across fetches.
    const std::string id = requests[0]["headers"]["x-install-id"];
    EXPECT_TRUE(InstallId::isUuid(id)) << id;
    EXPECT_EQ(requests[1]["headers"]["x-install-id"], id);
}

// The first fetch only serves to leave a copy behind. With it in place a 503 leaves the settings
// untouched; once the file is deleted, the same 503 writes the defaults.
TEST_F(RemoteConfigTest, NoAnswerFallsBackToTheCopyOrElseTheDefaults) {
    server.route("/switches",
                 {{"status", 200}, {"body", R"({"doubleButtonType": "Type2"})"}, {"etag", "\"v1\""}});
    fetch();
    preset();
    server.route("/switches", {{"status", 503}});
    log::Capture logged;
    fetch();
    expectPreset("a kept copy: origin 1");
    EXPECT_TRUE(logged.contains("Remote Config error: HTTP status 503"));

    std::filesystem::remove(dir.path() / RemoteConfigManager::kCacheFile);
    fetch();
    // The settings still held the preset before this fetch, so Type1, 0 and 0 can only have been
    // written by it.
    EXPECT_EQ(SettingsStore::GetString("DoubleButtonType"), "Type1") << "no copy: the defaults, origin 0";
    EXPECT_EQ(SettingsStore::GetInt("useRewardedGetItem"), 0);
    EXPECT_EQ(SettingsStore::GetInt("useMobileNotification"), 0);
}

TEST_F(RemoteConfigTest, MalformedOrHostileAnswersChangeNothingAndAreReported) {
    struct Case {
        const char* what;
        nlohmann::json route;
    };
    // Well-formed JSON nested 50,000 levels deep, which could exhaust the stack of a parser that
    // recurses without a limit.
    const std::string deep = std::string(50000, '[') + std::string(50000, ']');
    const Case cases[] = {
        {"wrong types",
         {{"status", 200},
          {"body", R"({"doubleButtonType": 5, "useRewardedGetItem": "yes", "useMobileNotification": 1.5})"}}},
        {"huge", {{"status", 200}, {"body", "{\"pad\": \"" + std::string(100, 'x')}, {"repeat", 2000}}},
        {"deeply nested", {{"status", 200}, {"body", deep}}},
        {"not JSON", {{"status", 200}, {"body", "<html>captive portal</html>"}}},
        {"not an object", {{"status", 200}, {"body", "[\"Type2\"]"}}},
    };
    for (const Case& c : cases) {
        // Stored anew for each case, so that one case cannot affect the next.
        preset();
        server.route("/switches", c.route);
        log::Capture logged;
        fetch();
        expectPreset(c.what);
        bool reported = false;
        for (const auto& line : logged.lines()) {
            // Either prefix counts as a report, but the line must be at least a warning.
            reported |=
                line.level >= log::Level::Warn && (line.message.starts_with("Remote Config error: ") ||
                                                   line.message.starts_with("Remote Config: "));
        }
        EXPECT_TRUE(reported) << c.what;
        EXPECT_FALSE(std::filesystem::exists(dir.path() / RemoteConfigManager::kCacheFile))
            << c.what << ": a refused answer is not kept";
    }
}

TEST_F(RemoteConfigTest, AGoodKeyBesideABadOneIsStillTaken) {
    preset();
    server.route("/switches",
                 {{"status", 200},
                  {"body", R"({"useMobileNotification": 7, "useRewardedGetItem": "no", "extra": 1})"}});
    fetch();
    EXPECT_EQ(SettingsStore::GetInt("useMobileNotification"), 7);
    // A default would have been 0, so the 1 shows that a key of the wrong type is skipped, unlike
    // the missing key below, which is overwritten.
    EXPECT_EQ(SettingsStore::GetInt("useRewardedGetItem"), 1) << "the wrong-typed key keeps its value";
    EXPECT_EQ(SettingsStore::GetString("DoubleButtonType"), "Type1") << "the missing key reads its default";
}

TEST(InstallId, IsARandomUuidKeptInTheFolderAndRemadeWhenDamaged) {
    test::TempDir dir;
    const std::string a = InstallId::get(dir.path());
    EXPECT_TRUE(InstallId::isUuid(a)) << a;
    // A UUID is written in groups of 8, 4, 4, 4 and 12 digits, so index 8 + 1 + 4 + 1 = 14 is the
    // first digit of the third group, which holds the version.
    EXPECT_EQ(a[14], '4') << "version 4";
    EXPECT_EQ(InstallId::get(dir.path()), a);
    EXPECT_NE(InstallId::makeUuid(), InstallId::makeUuid());
    // Text that is not a UUID must not be used as the id. The final check, that the next call
    // gives the same new id, shows that the replacement was written back to the file.
    dir.write(InstallId::kFileName, "../../etc/passwd\n");
    const std::string b = InstallId::get(dir.path());
    EXPECT_TRUE(InstallId::isUuid(b));
    EXPECT_NE(b, a);
    EXPECT_EQ(InstallId::get(dir.path()), b);
}

TEST(RemoteConfigManager, ASecondManagerRemovesItself) {
    World world;
    auto& first = world.CreateGameObject("First").AddComponent<RemoteConfigManager>();
    world.CreateGameObject("Second").AddComponent<RemoteConfigManager>();
    // Both managers exist before this step; the second is gone after it, and Instance still points
    // to the first.
    world.step(1.0f / 60.0f);
    EXPECT_EQ(RemoteConfigManager::Instance.get(), &first);
    EXPECT_EQ(world.FindObjectsOfType<RemoteConfigManager>().size(), 1u);
}

}  // namespace
}  // namespace tv
