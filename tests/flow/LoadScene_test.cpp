// The loading scene against servers of the test's own on 127.0.0.1: the bar's time, the bounded
// wait for the remote switches, the three probes and where they lead, and Retry.
#include "flow/LoadScene.h"
#include "flow/DontDestroy.h"
#include "flow/Retry.h"
#include "platform/core/Log.h"
#include "platform/net/Http.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Image.h"
#include "services/OfflineMode.h"
#include "services/RemoteConfigManager.h"
#include "services/ServiceAddresses.h"
#include "support/LocalServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <thread>

namespace tv {
namespace {

using test::LocalServer;

// Each scene is a function that fills the world, so a test can remove or replace one by its name.
class CodeScenes final : public SceneLoader {
public:
    std::map<std::string, std::function<void(World&)>, std::less<>> scenes;
    bool exists(std::string_view name) override { return scenes.find(name) != scenes.end(); }
    // Relies on the name being in the map, as exists() reports; there is no check here.
    bool load(World& world, std::string_view name) override {
        scenes.find(name)->second(world);
        return true;
    }
};

class LoadSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Saved before the first assertion, because TearDown runs even when SetUp stops early and
        // would otherwise put back empty addresses.
        saved = ServiceAddresses::current();
        ASSERT_TRUE(server.running());
        SettingsStore::openInMemory();
        // The server speaks HTTPS with a certificate of its own, which the client has to trust
        // before a request can succeed.
        Http::setTrustedCertificates(server.certificate());
        server.route("/ok", {{"status", 200}, {"body", "<html>fine</html>"}});
        server.route("/config", {{"status", 200}, {"body", R"({"useMobileNotification": 3})"}});
        ServiceAddresses::current().remoteConfig = server.url("/config");
        // By default the first probe succeeds; tests about failures call probe() again with other
        // paths.
        probe({"/ok", "/ok", "/ok"});
        world.setSceneLoader(&scenes);
        world.addSystem<NetSystem>();
        // The function reads withRemote, loadTime and maxWait when the scene loads, not here, so a
        // test can set them at any point before start(). A second visit to the scene uses the same
        // values.
        scenes.scenes["LoadingScene"] = [this](World& w) {
            GameObject& music = w.CreateGameObject("MainAudio");
            music.AddComponent<DontDestroy>();
            if (withRemote) w.CreateGameObject("RemoteConfigManager").AddComponent<RemoteConfigManager>();
            GameObject& go = w.CreateGameObject("LoadScene");
            Image& bar = go.AddComponent<Image>();
            bar.setFillAmount(0.5f);
            LoadScene& l = go.AddComponent<LoadScene>();
            l.loadingBar = &bar;
            l.LoadTime = loadTime;
            l.MaxRemoteConfigWaitTime = maxWait;
        };
        scenes.scenes["LoginScene"] = [](World& w) { w.CreateGameObject("Login"); };
        scenes.scenes["NoInternetScene"] = [](World& w) {
            w.CreateGameObject("Retry").AddComponent<Retry>();
        };
    }
    void TearDown() override {
        // A test may end while a request still hangs. The certificates, addresses and offline
        // switch reset below are shared by the whole process, so they would otherwise carry over
        // into the next test.
        Http::cancelAll();
        Http::setTrustedCertificates({});
        ServiceAddresses::current() = saved;
        OfflineMode::setForThisRun(false);
    }

    void probe(const std::vector<std::string>& paths) {
        auto& endpoints = ServiceAddresses::current().probeEndpoints;
        endpoints.clear();
        // Full addresses, such as a closed one, are used as they are; anything else is taken as a
        // path on the test's server.
        for (const auto& p : paths) endpoints.push_back(p.starts_with("http") ? p : server.url(p));
    }

    // Steps frames of 1/60 s, keeping to real time while a request is in flight as the game's
    // headless loop does, until `scene` is active. Its game time then, or -1 after `limit`. A frame
    // that took longer than 1/60 s on a busy machine is stepped by the time it took, so the
    // requests' real timeouts still fall at the game time they would on an idle one.
    double runUntil(const std::string& scene, double limit) {
        auto last = std::chrono::steady_clock::now();
        // The limit is a point on the world's clock, not a span from this call, so a second call
        // in the same test has to allow for the time already used.
        while (world.clock().time < limit) {
            const auto now = std::chrono::steady_clock::now();
            float dt = 1.0f / 60.0f;
            // A frame that took 50 ms is stepped by 0.05 and not by 0.0167. With no request in
            // flight the step stays at 1/60.
            if (Http::inFlight() > 0) dt = std::max(dt, std::chrono::duration<float>(now - last).count());
            last = now;
            world.step(dt);
            // Sleeps only while a request is open, so waiting for the bar alone takes almost no
            // real time.
            if (Http::inFlight() > 0) std::this_thread::sleep_for(std::chrono::microseconds(16667));
            if (world.activeSceneName() == scene) return world.clock().time;
        }
        return -1;
    }

    double start(const std::string& expected, double limit = 30) {
        // EXPECT and not ASSERT, because ASSERT can only be used in a function that returns void.
        EXPECT_TRUE(world.loadSceneNow("LoadingScene"));
        return runUntil(expected, limit);
    }

    // Members are destroyed in reverse order: the world goes before the loader it points to, and
    // the server goes last.
    LocalServer server{LocalServer::Kind::Https};
    ServiceAddresses saved;
    CodeScenes scenes;
    World world;
    bool withRemote = false;
    float loadTime = 1.0f;
    float maxWait = 20.0f;
};

TEST_F(LoadSceneTest, AFastAnswerMovesOnJustAfterTheBarAndTheBarFillsOverLoadTime) {
    ASSERT_TRUE(world.loadSceneNow("LoadingScene"));
    auto* bar = world.Find("LoadScene")->GetComponent<Image>();
    // Half of the 1 s load time, so the bar should be half full.
    test::stepSeconds(world, 0.5);
    EXPECT_NEAR(bar->fillAmount(), 0.5f, 0.05f);
    // The time returned counts from the world's start, so it includes the half second already
    // stepped.
    const double t = runUntil("LoginScene", 10);
    EXPECT_GE(t, 1.0);
    EXPECT_LT(t, 1.5);
    EXPECT_EQ(server.requestsTo("/ok"), 1) << "the first endpoint answered; the others are not asked";
}

TEST_F(LoadSceneTest, ARemoteFetchDoneBeforeTheBarEndsAddsNoWait) {
    withRemote = true;
    const double t = start("LoginScene");
    EXPECT_GE(t, 1.0);
    EXPECT_LT(t, 1.5);
    EXPECT_EQ(server.requestsTo("/config"), 1);
    EXPECT_EQ(SettingsStore::GetInt("useMobileNotification"), 3);
}

TEST_F(LoadSceneTest, ALateRemoteFetchEndsTheWaitWhenItCompletes) {
    withRemote = true;
    loadTime = 0.5f;
    // Replaces the route from SetUp. The bar ends at 0.5 s and the answer comes after about 2 s,
    // so leaving between 1.8 and 3 s shows that the answer ended the wait, far below the bound of
    // 20 s.
    server.route("/config", {{"status", 200}, {"body", R"({"useMobileNotification": 5})"}, {"delay", 2.0}});
    log::Capture logged;
    const double t = start("LoginScene");
    EXPECT_GE(t, 1.8);
    EXPECT_LT(t, 3.0);
    // 5 and not the usual 3: the late answer was stored as well as waited for.
    EXPECT_EQ(SettingsStore::GetInt("useMobileNotification"), 5);
    EXPECT_EQ(logged.count("Remote Config süresi doldu, sahneye geçiliyor."), 0);
}

TEST_F(LoadSceneTest, AFetchThatNeverCompletesEndsTheWaitAtTheBoundWithTheWarning) {
    withRemote = true;
    loadTime = 0.5f;
    maxWait = 1.0f;
    server.route("/config", {{"hang", true}});
    log::Capture logged;
    const double t = start("LoginScene");
    // The bound counts from the end of the bar: 0.5 + 1.0 = 1.5 s. Counted from the start of the
    // scene it would end at 1.0 s and miss this lower limit.
    EXPECT_GE(t, 1.5);
    EXPECT_LT(t, 2.2);
    EXPECT_EQ(logged.count("Remote Config süresi doldu, sahneye geçiliyor."), 1);
}

TEST_F(LoadSceneTest, TheFirstEndpointTimingOutAndTheSecondAnsweringLeadsToLoginAboutFiveSecondsLater) {
    loadTime = 0.2f;
    server.route("/hang", {{"hang", true}});
    // The probes go one after another, so the whole timeout of the first is spent before the
    // second is asked. The third has no route and must not be asked at all.
    probe({"/hang", "/ok", "/never"});
    const double t = start("LoginScene");
    // The bar's 0.2 s plus one timeout, with a margin on both sides because the timeout runs on
    // the real clock.
    EXPECT_GE(t, 0.2 + LoadScene::kProbeTimeout - 0.5);
    EXPECT_LT(t, 0.2 + LoadScene::kProbeTimeout + 1.5);
    EXPECT_EQ(server.requestsTo("/hang"), 1);
    EXPECT_EQ(server.requestsTo("/ok"), 1);
    EXPECT_EQ(server.requestsTo("/never"), 0);
}

TEST_F(LoadSceneTest, AnErrorStatusFailsAProbeAndAnUndecodableBodyPassesIt) {
    loadTime = 0.1f;
    server.route("/unavailable", {{"status", 503}});
    // The body claims to be gzip and is not. The answer still arrived with status 200, and that is
    // enough for the probe to pass, so "/ok" is left unasked.
    server.route("/garbled",
                 {{"status", 200}, {"body", "not gzip"}, {"headers", {{"Content-Encoding", "gzip"}}}});
    probe({"/unavailable", "/garbled", "/ok"});
    EXPECT_GT(start("LoginScene"), 0);
    EXPECT_EQ(server.requestsTo("/unavailable"), 1);
    EXPECT_EQ(server.requestsTo("/garbled"), 1);
    EXPECT_EQ(server.requestsTo("/ok"), 0);
}

TEST_F(LoadSceneTest, ErrorStatusesEverywhereOpenTheNoConnectionScene) {
    loadTime = 0.1f;
    server.route("/a", {{"status", 500}});
    server.route("/b", {{"status", 404}});
    server.route("/c", {{"status", 511}});  // a captive portal's answer
    probe({"/a", "/b", "/c"});
    EXPECT_GT(start("NoInternetScene"), 0);
    // One request for each endpoint and none for the remote switches, since this scene has no
    // manager.
    EXPECT_EQ(server.requests().size(), 3u);
}

TEST_F(LoadSceneTest, AllThreeFailingOpensNoInternetAndRetryStartsOverWithoutSecondCopies) {
    withRemote = true;
    loadTime = 0.1f;
    // Full addresses away from the test's server, so the server sees only the fetch of "/config".
    probe({LocalServer::closedAddress(), LocalServer::closedAddress(), LocalServer::closedAddress()});
    ASSERT_GT(start("NoInternetScene"), 0);
    EXPECT_EQ(server.requestsTo("/config"), 1);

    world.Find("Retry")->GetComponent<Retry>()->RetryLogin();
    // Three frames are 0.05 s, less than the bar's 0.1 s, so the loading scene is still active
    // when it is checked.
    test::stepFrames(world, 3);
    EXPECT_EQ(world.activeSceneName(), "LoadingScene");
    // The second visit's music player and manager removed themselves.
    EXPECT_EQ(world.FindObjectsOfType<DontDestroy>().size(), 1u);
    EXPECT_EQ(world.FindObjectsOfType<RemoteConfigManager>().size(), 1u);
    ASSERT_GT(runUntil("NoInternetScene", 30), 0);
    // The lookups above count components. This walk counts objects by name, so it would also find
    // a copy that lost its component but stayed in the world.
    int musicPlayers = 0, managers = 0;
    for (const auto& o : world.objects()) {
        musicPlayers += o->name() == "MainAudio";
        managers += o->name() == "RemoteConfigManager";
    }
    EXPECT_EQ(musicPlayers, 1);
    EXPECT_EQ(managers, 1);
    EXPECT_EQ(server.requestsTo("/config"), 2) << "the fetch starts again with the loading scene";
}

TEST_F(LoadSceneTest, OfflineSkipsTheProbeAndTheFetch) {
    withRemote = true;
    // Set before the scene loads, so that neither the manager nor the probe sends a request.
    OfflineMode::setForThisRun(true);
    log::Capture logged;
    const double t = start("LoginScene");
    // Being offline does not shorten the bar: it still takes its full second.
    EXPECT_GE(t, 1.0);
    EXPECT_LT(t, 1.5);
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(logged.count("No internet connection — skipping remote config."), 1);
}

TEST_F(LoadSceneTest, TheStoredSettingTurnsOfflineOnToo) {
    // Only the stored value is set here; the switch for this run stays off.
    SettingsStore::SetInt("OfflineMode", 1);
    EXPECT_GT(start("LoginScene"), 0);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(LoadSceneTest, AMissingNextSceneIsReportedAndTheSceneStays) {
    // The loader now reports the scene as missing, although the probe still succeeds.
    scenes.scenes.erase("LoginScene");
    loadTime = 0.1f;
    log::Capture logged;
    // Negative means that runUntil() reached 3 s of game time without seeing the scene.
    EXPECT_LT(start("LoginScene", 3), 0);
    EXPECT_EQ(world.activeSceneName(), "LoadingScene");
    EXPECT_EQ(world.Find("LoadScene")->GetComponent<LoadScene>()->stage(), LoadScene::Stage::Stuck);
    EXPECT_TRUE(logged.contains("the loading scene cannot go on: scene 'LoginScene' is not in this build"));
}

}  // namespace
}  // namespace tv
