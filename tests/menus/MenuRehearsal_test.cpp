// The developer key that opens menu panels for screenshots: pressed as a player would, used once.
#include "menus/MenuRehearsal.h"

#include "MenuSceneFixture.h"
#include "platform/core/Log.h"
#include "support/TestWorld.h"

namespace tv {
namespace {

// Stores a DevRehearsal value before loading a scene, since the component acts on it during the
// first frames, then checks the opened panels, the log and whether the key is still there.
class MenuRehearsalTest : public test::MenuSceneTest {};

TEST_F(MenuRehearsalTest, ThePathsArePressedInOrderAndTheKeyIsUsedOnce) {
    firstRun();
    SettingsStore::SetString("PlayerFlag", "Turkey");
    SettingsStore::SetInt("TutorialStep", 7);
    // The second button sits inside the panel the first one opens, so order matters; the empty
    // entry and the unknown path must not stop the run.
    SettingsStore::SetString(
        "DevRehearsal",
        "press:Canvas/ButtonProfile;;Canvas/PanelProfile/Window/ButtonPlayerName;Canvas/NoSuch");
    log::Capture capture;
    load("LoginScene");
    test::stepFrames(world, 3);
    EXPECT_TRUE(shown("Canvas/PanelProfile"));
    EXPECT_TRUE(shown("Canvas/PanelProfile/Window/ImgEditName"));
    EXPECT_TRUE(capture.contains("rehearsal: no button at 'Canvas/NoSuch' to press"));
    EXPECT_FALSE(SettingsStore::HasKey("DevRehearsal"));
    // With the key gone, a second load presses nothing.
    load("LoginScene");
    EXPECT_FALSE(shown("Canvas/PanelProfile"));
}

TEST_F(MenuRehearsalTest, TheBattlesOwnRehearsalsAreLeftForTheBattle) {
    // This value has no "press:" prefix, so it stays stored and queues no presses.
    SettingsStore::SetString("DevRehearsal", "victory");
    load("SlotsScene");
    EXPECT_EQ(SettingsStore::GetString("DevRehearsal"), "victory");
    EXPECT_TRUE(world.FindObjectOfType<MenuRehearsal>()->pending().empty());
}

}  // namespace
}  // namespace tv
