// The shipped "LoadingScene" and "NoInternetScene": what their controllers are wired to, the
// retry button, and the loading scene's version label. Every address points at a closed port
// here, so the probe fails and the scene goes on to "NoInternetScene".
#include "flow/LoadScene.h"
#include "platform/assets/Assets.h"
#include "platform/assets/SceneFiles.h"
#include "platform/audio/Audio.h"
#include "platform/core/ProjectSettings.h"
#include "platform/input/Input.h"
#include "platform/net/Http.h"
#include "platform/render/Camera.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "services/RemoteConfigManager.h"
#include "support/ShippedScenes.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace tv {
namespace {

// Loads the real scene files instead of scenes built in code, so these tests break when an object
// is renamed, moved or unwired in a scene.
class LoadingScenesTest : public ::testing::Test {
protected:
    void SetUp() override {
        SettingsStore::openInMemory();
        // Stored before any scene loads; the version label is expected to show this text.
        SettingsStore::SetString("VersionNo", "0.1.0");
        ASSERT_TRUE(test::openShippedScenes(world, scenes));
        world.addSystem<NetSystem>();
    }
    void TearDown() override {
        // Open requests are dropped before the shipped scenes are closed.
        Http::cancelAll();
        test::closeShippedScenes();
    }
    // Always steps by 1/60 s, and sleeps only while a request is open so that the network gets
    // real time to fail. `limit` is a point on the world's clock.
    bool runUntil(const std::string& scene, double limit) {
        while (world.clock().time < limit) {
            world.step(1.0f / 60.0f);
            if (Http::inFlight() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(16));
            if (world.activeSceneName() == scene) return true;
        }
        return false;
    }

    World world;
    SceneFiles scenes;
};

TEST_F(LoadingScenesTest, TheLoadingSceneFillsItsBarInTwoSecondsAndShowsTheVersion) {
    ASSERT_TRUE(world.loadSceneNow("LoadingScene"));
    LoadScene* l = world.FindObjectOfType<LoadScene>();
    ASSERT_NE(l, nullptr);
    // Both values come from the scene file.
    EXPECT_FLOAT_EQ(l->LoadTime, 2.0f);
    EXPECT_FLOAT_EQ(l->MaxRemoteConfigWaitTime, 20.0f);
    ASSERT_TRUE(l->loadingBar && l->fillImage);
    EXPECT_NE(world.FindObjectOfType<RemoteConfigManager>(), nullptr);
    test::stepSeconds(world, 1.0);
    // 1 s of the 2 s load time gives a half-full bar.
    EXPECT_NEAR(l->loadingBar->fillAmount(), 0.5f, 0.05f);
    // The scene has two filled images, and they have to move together.
    EXPECT_FLOAT_EQ(l->fillImage->fillAmount(), l->loadingBar->fillAmount());
    EXPECT_EQ(world.Find("Canvas/Version/Text")->GetComponent<Text>()->text, "0.1.0");
    GameObject* badge = world.Find("Canvas")->find("TestModeBadge");
    ASSERT_NE(badge, nullptr);
    EXPECT_FALSE(badge->activeSelf()) << "test mode is off";
}

TEST_F(LoadingScenesTest, NoConnectionLeadsToTheRetryScreenWhoseButtonStartsOver) {
    ASSERT_TRUE(world.loadSceneNow("LoadingScene"));
    ASSERT_TRUE(runUntil("NoInternetScene", 30));
    GameObject* button = world.Find("Canvas/Panel/RetryButton");
    ASSERT_NE(button, nullptr);
    // Gives the new scene another frame before the button's place on the screen is read.
    world.step(1.0f / 60.0f);
    const Vec2 p = button->GetComponent<RectTransform>()->screenRect().center();
    Input::injectPointer(PointerAction::Move, p);
    // The press and the release go into separate frames, both at the button's centre, as in a real
    // click.
    Input::injectPointer(PointerAction::Down, p);
    world.step(1.0f / 60.0f);
    Input::injectPointer(PointerAction::Up, p);
    // Three frames are far less than the 2 s bar, so the loading scene cannot have moved on yet.
    test::stepFrames(world, 3);
    EXPECT_EQ(world.activeSceneName(), "LoadingScene");
    EXPECT_EQ(world.FindObjectsOfType<RemoteConfigManager>().size(), 1u);
}

TEST_F(LoadingScenesTest, PlayingOfflineFromTheRetryScreenRemembersItAndGoesOnToTheMenu) {
    ASSERT_TRUE(world.loadSceneNow("LoadingScene"));
    ASSERT_TRUE(runUntil("NoInternetScene", 30));
    world.step(1.0f / 60.0f);
    GameObject* button = world.Find("Canvas/Panel/OfflineButton");
    ASSERT_NE(button, nullptr);
    const Rect offline = button->GetComponent<RectTransform>()->screenRect();
    const Rect retry = world.Find("Canvas/Panel/RetryButton")->GetComponent<RectTransform>()->screenRect();
    // Accepts either order from left to right; it only rules out that the two overlap across the
    // screen, where one tap could hit both.
    EXPECT_TRUE(offline.xMin() >= retry.xMax() || retry.xMin() >= offline.xMax()) << "side by side";
    const Vec2 p = offline.center();
    Input::injectPointer(PointerAction::Move, p);
    Input::injectPointer(PointerAction::Down, p);
    world.step(1.0f / 60.0f);
    Input::injectPointer(PointerAction::Up, p);
    test::stepFrames(world, 3);
    // The choice is stored as a setting, so the loading scene finds it when it starts again.
    EXPECT_EQ(SettingsStore::GetInt("OfflineMode"), 1);
    EXPECT_EQ(world.activeSceneName(), "LoadingScene");
    const double from = world.clock().time;
    // The clock has kept running since the first visit, so the limit is counted from now. 10 s
    // leaves ample room for the 2 s bar.
    ASSERT_TRUE(runUntil("LoginScene", from + 10)) << "no connection check this time";
    EXPECT_EQ(Http::inFlight(), 0);
}

}  // namespace
}  // namespace tv
