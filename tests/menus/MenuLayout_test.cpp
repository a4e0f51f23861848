// Every menu scene at the aspect ratios the game supports, and pressed by touch.
#include "MenuSceneFixture.h"

namespace tv {
namespace {

class MenuLayoutTest : public test::MenuSceneTest {};

// Every button shown is wholly on the screen, from 4:3 to 21:9, landscape.
TEST_F(MenuLayoutTest, EveryButtonIsOnScreenFromFourByThreeToTwentyOneByNine) {
    const std::pair<int, int> screens[] = {
        {1024, 768}, {1440, 1080}, {1280, 720}, {2400, 1080}, {2560, 1080}};
    for (const char* scene : {"LoginScene", "TroopsScene", "SlotsScene", "SandboxScene"}) {
        for (auto [w, h] : screens) {
            SCOPED_TRACE(std::string(scene) + " at " + std::to_string(w) + "x" + std::to_string(h));
            SettingsStore::openInMemory();
            firstRun();
            SettingsStore::SetString("PlayerFlag", "Turkey");
            Screen::setSize(w, h);
            load(scene);
            world.step(1.0f / 60);
            int seen = 0;
            for (Button* b : world.FindObjectsOfType<Button>()) {
                const Rect& r = rectOf(b->gameObject()).screenRect();
                ++seen;
                EXPECT_GE(r.xMin(), -0.5f) << b->gameObject().name();
                EXPECT_GE(r.yMin(), -0.5f) << b->gameObject().name();
                EXPECT_LE(r.xMax(), w + 0.5f) << b->gameObject().name();
                EXPECT_LE(r.yMax(), h + 0.5f) << b->gameObject().name();
                EXPECT_GT(r.width, 0.02f * float(h)) << b->gameObject().name() << " is too small to press";
            }
            EXPECT_GT(seen, 4);
        }
    }
}

TEST_F(MenuLayoutTest, ATapOfAFingerPressesAButtonAsTheMouseDoes) {
    firstRun();
    SettingsStore::SetString("PlayerFlag", "Turkey");
    SettingsStore::SetInt("TutorialStep", 7);
    load("LoginScene");
    world.step(1.0f / 60);
    const Vec2 p = rectOf(at("Canvas/Menu/ButtonTeam")).screenRect().center();
    Input::injectTouch(0, TouchPhase::Began, p);
    world.step(1.0f / 60);
    Input::injectTouch(0, TouchPhase::Ended, p);
    world.step(1.0f / 60);
    world.step(1.0f / 60);
    EXPECT_EQ(world.activeSceneName(), "SlotsScene");
}

}  // namespace
}  // namespace tv
