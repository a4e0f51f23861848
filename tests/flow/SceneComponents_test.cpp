// The small scene components of the start of a run: the last scene's name, the version label,
// test-only objects, the back key and releasing unused pictures.
#include "flow/EnableIfTest.h"
#include "flow/Exit.h"
#include "flow/GetVersion.h"
#include "flow/MemoryCleaner.h"
#include "flow/SaveSceneName.h"
#include "platform/core/Application.h"
#include "platform/input/Input.h"
#include "platform/render/Sprite.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Text.h"
#include "settings/GameSettings.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

// The name is set before the recorder is added and the store is read only after a full step, so
// saving at any point of the first frame passes.
TEST(SaveSceneName, RemembersTheActiveScene) {
    SettingsStore::openInMemory();
    World world;
    world.setActiveSceneName("TroopsScene");
    world.CreateGameObject("Recorder").AddComponent<SaveSceneName>();
    world.step(1.0f / 60.0f);
    EXPECT_EQ(SettingsStore::GetString("LastScene"), "TroopsScene");
}

// The two texts tell the search order apart: the first sits two levels down in the first child's
// branch, the second one level down in a later child. A search level by level would fill the
// second text instead.
TEST(GetVersion, ShowsTheStoredVersionInTheFirstTextBelowIt) {
    SettingsStore::openInMemory();
    SettingsStore::SetString("VersionNo", "Test Mode - 0.1.0");
    World world;
    GameObject& label = world.CreateGameObject("Version");
    GameObject& inner = world.CreateGameObject("Inner", &label);
    Text& first = world.CreateGameObject("Text", &inner).AddComponent<Text>();
    Text& second = world.CreateGameObject("Other", &label).AddComponent<Text>();
    first.text = second.text = "-";
    label.AddComponent<GetVersion>();
    // Without a text below it, nothing is shown and nothing breaks.
    world.CreateGameObject("Bare").AddComponent<GetVersion>();
    world.step(1.0f / 60.0f);
    EXPECT_EQ(first.text, "Test Mode - 0.1.0");
    EXPECT_EQ(second.text, "-");
}

// Both values of the flag run against a new world, so the badge decides afresh in its own first
// frame.
TEST(EnableIfTest, HidesItsObjectUnlessTestModeIsOn) {
    for (const bool testMode : {false, true}) {
        GameSettings::TestMode = testMode;
        World world;
        GameObject& badge = world.CreateGameObject("TestModeBadge");
        badge.AddComponent<EnableIfTest>();
        world.step(1.0f / 60.0f);
        EXPECT_EQ(badge.activeSelf(), testMode);
    }
    // The flag is static and the last pass leaves it true, so it is put back for the tests that
    // run after this one.
    GameSettings::TestMode = false;
}

TEST(MemoryCleaner, ReleasesOnlyThePicturesNothingHolds) {
    Sprites::clear();
    SpriteRef held = Sprites::load("Images/UI/button");
    SpriteRef dropped = Sprites::load("Images/UI/panel");
    ASSERT_TRUE(held && dropped);
    dropped.reset();
    World world;
    world.CreateGameObject("Cleaner").AddComponent<MemoryCleaner>();
    world.step(1.0f / 60.0f);
    // The old picture is still alive through this reference, so a reload would have to get another
    // address; equal pointers prove that the cache kept it.
    EXPECT_EQ(Sprites::load("Images/UI/button").get(), held.get()) << "a held picture stays cached";
    EXPECT_EQ(Sprites::releaseUnused(), 0u) << "the cleaner already let the other one go";
}

// The quit request and the key states are global, so the test clears the request before its first
// step and undoes both at the end.
TEST(Exit, HoldingTheBackKeyQuits) {
    World world;
    world.addSystem<InputSystem>();
    world.CreateGameObject("Exit").AddComponent<Exit>();
    Application::clearQuit();
    world.step(1.0f / 60.0f);
    EXPECT_FALSE(Application::quitRequested());
    Input::injectKey(Key::Return, true);
    world.step(1.0f / 60.0f);
    EXPECT_FALSE(Application::quitRequested()) << "only the back key";
    Input::injectKey(Key::Escape, true);
    world.step(1.0f / 60.0f);
    EXPECT_TRUE(Application::quitRequested());
    Application::clearQuit();
    // Both keys go up before the last step, since a step with the back key still down could ask to
    // quit again.
    Input::injectKey(Key::Escape, false);
    Input::injectKey(Key::Return, false);
    world.step(1.0f / 60.0f);
}

}  // namespace
}  // namespace tv
