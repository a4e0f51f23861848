// Every menu scene at the aspect ratios the game supports, and pressed by touch.
#include "MenuSceneFixture.h"

namespace tv {
namespace {

// Loads the menu scenes at many screen sizes and compares the on-screen rectangles of their
// controls, then sends one tap through the touch input. The settings store and the screen size are
// shared by the whole process, so the layout loops empty the store, write the profile and the
// tutorial or flag keys, set the size and only then load the scene. The load helper steps two
// frames and the tests step once more before they measure. SCOPED_TRACE names the scene and size
// in a failure, since one test covers many combinations.
class MenuLayoutTest : public test::MenuSceneTest {};

// Every button shown is wholly on the screen, from 4:3 to 21:9, landscape.
TEST_F(MenuLayoutTest, EveryButtonIsOnScreenFromFourByThreeToTwentyOneByNine) {
    // Width first, then height: 1024x768 is 1.33 to 1, the narrowest here, and 2560x1080 is 2.37
    // to 1, the widest.
    const std::pair<int, int> screens[] = {
        {1024, 768}, {1440, 1080}, {1280, 720}, {2400, 1080}, {2560, 1080}};
    for (const char* scene : {"LoginScene", "TroopsScene", "SlotsScene", "SandboxScene"}) {
        for (auto [w, h] : screens) {
            SCOPED_TRACE(std::string(scene) + " at " + std::to_string(w) + "x" + std::to_string(h));
            // A fresh store for each pass keeps what one scene saved from changing how the next
            // one opens.
            SettingsStore::openInMemory();
            firstRun();
            SettingsStore::SetString("PlayerFlag", "Turkey");
            // The size must be in place before the load, because the frames stepped there already
            // lay the scene out.
            Screen::setSize(w, h);
            load(scene);
            world.step(1.0f / 60);
            int seen = 0;
            // Without the true argument the search skips inactive objects, so buttons in closed
            // panels are not measured.
            for (Button* b : world.FindObjectsOfType<Button>()) {
                const Rect& r = rectOf(b->gameObject()).screenRect();
                ++seen;
                // Half a pixel of slack on each side absorbs rounding in the scaled layout.
                EXPECT_GE(r.xMin(), -0.5f) << b->gameObject().name();
                EXPECT_GE(r.yMin(), -0.5f) << b->gameObject().name();
                EXPECT_LE(r.xMax(), w + 0.5f) << b->gameObject().name();
                EXPECT_LE(r.yMax(), h + 0.5f) << b->gameObject().name();
                // The least width follows the screen height: at 1280x720 a button must be wider
                // than 14.4 pixels, at 2400x1080 wider than 21.6.
                EXPECT_GT(r.width, 0.02f * float(h)) << b->gameObject().name() << " is too small to press";
            }
            // A scene that showed no buttons would pass the loop above without a single check, so
            // at least five must have been seen.
            EXPECT_GT(seen, 4);
        }
    }
}

// Held upright, a phone shows the whole layout as wide as the screen allows, not the landscape
// one shrunk into the middle; every button is on the screen and the sand reaches its bottom.
TEST_F(MenuLayoutTest, InPortraitTheLayoutFillsTheWidth) {
    for (const char* scene : {"LoginScene", "TroopsScene", "SlotsScene", "SandboxScene"}) {
        // These are 9:16, 3:4 and 9:20, so both a squat tablet shape and a very tall phone are
        // covered.
        for (auto [w, h] : {std::pair{1080, 1920}, std::pair{768, 1024}, std::pair{1080, 2400}}) {
            SCOPED_TRACE(std::string(scene) + " at " + std::to_string(w) + "x" + std::to_string(h));
            SettingsStore::openInMemory();
            firstRun();
            SettingsStore::SetString("PlayerFlag", "Turkey");
            SettingsStore::SetInt("TutorialStep", 7);
            Screen::setSize(w, h);
            load(scene);
            world.step(1.0f / 60);
            // The login scene carries a logo where the other three have a title plate.
            const char* plate = std::string(scene) == "LoginScene" ? "Canvas/Logo" : "Canvas/Title";
            // Half the screen width is the floor: 540 pixels on a 1080 wide screen, 384 on a 768
            // wide one.
            EXPECT_GE(rectOf(at(plate)).screenRect().width, 0.5f * float(w));
            for (Button* b : world.FindObjectsOfType<Button>()) {
                const Rect& r = rectOf(b->gameObject()).screenRect();
                EXPECT_GE(r.xMin(), -0.5f) << b->gameObject().name();
                EXPECT_LE(r.xMax(), w + 0.5f) << b->gameObject().name();
                EXPECT_GE(r.yMin(), -0.5f) << b->gameObject().name();
                EXPECT_LE(r.yMax(), h + 0.5f) << b->gameObject().name();
            }
            const Rect ground = rectOf(at("Canvas/Ground")).screenRect();
            const Rect backdrop = rectOf(at("Canvas/Background")).screenRect();
            // Screen y grows upwards, so the sand reaches the bottom when its lower edge is at 0
            // or below, give or take half a pixel.
            EXPECT_LE(ground.yMin(), 0.5f);
            EXPECT_GE(ground.yMax(), backdrop.yMin()) << "no gap between the sand and the backdrop";
        }
    }
}

// The title plates and the tutorial's hints leave the controls around them free, at every shape.
TEST_F(MenuLayoutTest, NoTitleOrHintCoversAControlOrAnotherTitle) {
    // Two rectangles overlap only when they do so on both axes by more than one pixel. With a
    // ending at x = 100, a neighbour starting at 99 is still free (99 < 99 is false), while one
    // starting at 98 counts as covered.
    const auto overlap = [](const Rect& a, const Rect& b) {
        return a.xMin() < b.xMax() - 1 && b.xMin() < a.xMax() - 1 && a.yMin() < b.yMax() - 1 &&
               b.yMin() < a.yMax() - 1;
    };
    struct Case {
        const char* scene;
        int tutorialStep;
        const char* cover;  // a plate or a hint
        std::vector<const char*> around;
    } cases[] = {
        {"LoginScene",
         7,
         "Canvas/Logo",
         {"Canvas/ButtonProfile", "Canvas/ButtonAbout", "Canvas/ButtonSettings",
          "Canvas/Menu/ButtonMissions"}},
        {"LoginScene", 1, "Canvas/Hints/TotorialTextEditName", {"Canvas/Logo", "Canvas/ButtonProfile"}},
        {"LoginScene", 5, "Canvas/Hints/TotorialTextReady", {"Canvas/Logo", "Canvas/Menu/ButtonMissions"}},
        {"TroopsScene",
         3,
         "Canvas/TextTutorial",
         {"Canvas/Title", "Canvas/Board/Lights/Light1", "Canvas/Board/Lights/Light2",
          "Canvas/Board/Lights/Light3", "Canvas/Board/Lights/Light4",
          "Canvas/Board/Panels/ImageChooseItem1/ButtonItem",
          "Canvas/Board/Panels/ImageChooseItem1/ButtonItem2",
          "Canvas/Board/Panels/ImageChooseItem1/ButtonItem3", "Canvas/Board/Selected"}},
        {"TroopsScene",
         4,
         "Canvas/ItemTutorialBack",
         {"Canvas/Title", "Canvas/ButtonBack", "Canvas/Board/Lights/Light1", "Canvas/Board/Lights/Light4",
          "Canvas/Board/Panels/ImageChooseItem1/ButtonItem2", "Canvas/Board/Selected"}},
        {"SlotsScene",
         5,
         "Canvas/ItemTutorialBack",
         {"Canvas/Title", "Canvas/ButtonBack", "Canvas/Content/ImageSlots", "Canvas/Content/Locks/Button2"}},
    };
    for (const Case& c : cases) {
        for (auto [w, h] :
             {std::pair{1024, 768}, std::pair{1280, 720}, std::pair{2560, 1080}, std::pair{1080, 1920}}) {
            SCOPED_TRACE(std::string(c.scene) + " " + c.cover + " at " + std::to_string(w) + "x" +
                         std::to_string(h));
            SettingsStore::openInMemory();
            firstRun();
            SettingsStore::SetString("PlayerFlag", "Turkey");
            // The step is stored before the load so that the scene opens in that stage of the
            // tutorial.
            SettingsStore::SetInt("TutorialStep", c.tutorialStep);
            Screen::setSize(w, h);
            load(c.scene);
            world.step(1.0f / 60);
            // The back hints show once the step's troop is taken; shown here as they would be.
            at(c.cover).SetActive(true);
            // The object may have been inactive until now, so it needs a frame to be laid out
            // before its rectangle is read.
            world.step(1.0f / 60);
            const Rect cover = rectOf(at(c.cover)).screenRect();
            for (const char* other : c.around) {
                EXPECT_FALSE(overlap(cover, rectOf(at(other)).screenRect())) << other;
            }
        }
    }
}

// The point comes from the button's own rectangle, so the test holds at whatever screen size is
// current.
TEST_F(MenuLayoutTest, ATapOfAFingerPressesAButtonAsTheMouseDoes) {
    firstRun();
    SettingsStore::SetString("PlayerFlag", "Turkey");
    SettingsStore::SetInt("TutorialStep", 7);
    load("LoginScene");
    world.step(1.0f / 60);
    const Vec2 p = rectOf(at("Canvas/Menu/ButtonTeam")).screenRect().center();
    // Press and release fall in separate frames at the same point, which makes this a tap and not
    // a drag.
    Input::injectTouch(0, TouchPhase::Began, p);
    world.step(1.0f / 60);
    Input::injectTouch(0, TouchPhase::Ended, p);
    world.step(1.0f / 60);
    // One more frame after the release gives the scene change time to happen before the active
    // scene is read.
    world.step(1.0f / 60);
    EXPECT_EQ(world.activeSceneName(), "SlotsScene");
}

}  // namespace
}  // namespace tv
