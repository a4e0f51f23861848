// Whole starts of the game's binary, headless, from "LoadingScene": against a probe server of the
// test's own, with no server at all, and offline. The menu scene is a small stand-in that records
// its name under "LastScene", so that the test sees where the start led.
#include "support/LocalServer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace tv {
namespace {

namespace fs = std::filesystem;
using test::LocalServer;

// A file that does not exist gives an empty string, so run leaves keys null when no settings were
// saved.
std::string readText(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A copy of the shipped assets with the stand-in "LoginScene" among their scenes, made once.
const fs::path& assetsWithStandInMenu() {
    // Declared before root so that it exists when the copy is made and outlives it; the directory
    // is shared by all tests of the process.
    static const test::TempDir dir;
    static const fs::path root = [] {
        const fs::path from = TV_ASSETS_DIR_FOR_TESTS;
        const fs::path to = dir.path() / "assets";
        fs::copy(from, to, fs::copy_options::recursive);
        // Overwriting is asked for because copy_file would otherwise throw if the assets already
        // hold a scene of this name.
        fs::copy_file(fs::path(TV_TEST_FIXTURES) / "start" / "LoginScene.scene.json",
                      to / "Scenes" / "LoginScene.scene.json", fs::copy_options::overwrite_existing);
        return to;
    }();
    return root;
}

// The data directory belongs to the fixture, so its files can still be examined after run returns.
// Reading keys with value() throws if they are null, so such checks need a start that saved its
// settings.
struct Start {
    int exitCode = -1;
    std::string output;
    nlohmann::json keys;
    fs::path data;
};

class StartTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.running());
        server.route("/ok", {{"status", 200}, {"body", "<html>fine</html>"}});
        server.route("/switches", {{"status", 200}, {"body", R"({"useMobileNotification": 6})"}});
    }

    // Each call takes a new data directory (data1, data2 and so on), so a start never sees
    // settings from an earlier one. The remote switches always point at the test's server, whose
    // certificate is passed along; the probes are left to the caller.
    Start run(const std::vector<std::string>& extra) {
        Start s;
        s.data = dir.path() / ("data" + std::to_string(++runs));
        std::vector<std::string> args{TV_TEST_BINARY,
                                      "--headless",
                                      "--scene",
                                      "LoadingScene",
                                      "--seconds",
                                      "10",
                                      "--data-dir",
                                      s.data.string(),
                                      "--assets",
                                      assetsWithStandInMenu().string(),
                                      "--remote-config-url",
                                      server.url("/switches"),
                                      "--trust-certificates",
                                      server.certificate().string()};
        args.insert(args.end(), extra.begin(), extra.end());
        const fs::path out = dir.path() / "out.txt";
        s.exitCode = test::runProgram(args, out);
        s.output = readText(out);
        const std::string settings = readText(s.data / "settings.json");
        if (!settings.empty()) s.keys = nlohmann::json::parse(settings)["keys"];
        return s;
    }

    // GoogleTest builds a new fixture for each test, so the request counts start from nothing
    // every time.
    LocalServer server{LocalServer::Kind::Https};
    test::TempDir dir;
    int runs = 0;
};

TEST_F(StartTest, AnAnsweringProbeLeadsToTheMainMenuWithTheRemoteSwitchesStored) {
    const Start s = run({"--probe-url", server.url("/ok")});
    ASSERT_EQ(s.exitCode, 0) << s.output;
    EXPECT_NE(s.output.find("loading 'LoginScene'"), std::string::npos) << s.output;
    EXPECT_EQ(s.keys.value("LastScene", ""), "LoginScene") << s.output;
    // The fallback of -1 differs from the served 6, so a switch that was never stored cannot pass.
    EXPECT_EQ(s.keys.value("useMobileNotification", -1), 6);
    EXPECT_EQ(s.keys.value("NotifShowed", 0), 1) << "the reminder was scheduled";
    EXPECT_TRUE(fs::exists(s.data / "notifications.json"));
    EXPECT_TRUE(fs::exists(s.data / "install-id"));
    EXPECT_EQ(server.requestsTo("/ok"), 1);
    EXPECT_EQ(server.requestsTo("/switches"), 1);
}

TEST_F(StartTest, NoAnsweringProbeLeadsToTheNoConnectionScene) {
    const std::string closed = LocalServer::closedAddress();
    const Start s = run({"--probe-url", closed, "--probe-url", closed, "--probe-url", closed});
    ASSERT_EQ(s.exitCode, 0) << s.output;
    EXPECT_NE(s.output.find("loading 'NoInternetScene'"), std::string::npos) << s.output;
    EXPECT_EQ(s.output.find("not found"), std::string::npos) << s.output;
    EXPECT_EQ(s.keys.value("LastScene", ""), "");
}

// The probe address would answer if asked, and the switches have a working address too. An empty
// request list therefore shows that --offline stopped both, not that the server was out of reach.
TEST_F(StartTest, OfflineLeadsToTheMainMenuWithoutARequest) {
    const Start s = run({"--offline", "--probe-url", server.url("/ok")});
    ASSERT_EQ(s.exitCode, 0) << s.output;
    EXPECT_EQ(s.keys.value("LastScene", ""), "LoginScene") << s.output;
    EXPECT_TRUE(server.requests().empty());
    EXPECT_NE(s.output.find("No internet connection — skipping remote config."), std::string::npos);
}

TEST_F(StartTest, AddressesOtherThanHttpsOrThisMachineAreRefused) {
    // One address fails for each reason: plain http to another host, a scheme that names no host,
    // and this machine under a scheme that is not accepted. The last shows that a local address
    // alone is not enough.
    for (const char* url : {"http://example.org/", "file:///etc/passwd", "ftp://127.0.0.1/"}) {
        const Start s = run({"--probe-url", url});
        EXPECT_EQ(s.exitCode, 2) << url;
        EXPECT_NE(s.output.find("not an https address"), std::string::npos) << s.output;
    }
}

}  // namespace
}  // namespace tv
