// The mission chooser as data: loaded headless, swiped, tapped and steered with the keyboard.
#include "progression/MissionsScript.h"
#include "progression/SwipeMenu.h"

#include "platform/assets/Assets.h"
#include "platform/assets/SceneFiles.h"
#include "platform/audio/Audio.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace tv {
namespace {

// Colours are compared with ==, so the channels are written out to full float precision: 235 / 255
// = 0.92156863 and 4 / 255 = 0.015686275. Unlocked levels carry it on their number, the chosen one
// on its image.
constexpr Color kYellow{1, 0.92156863f, 0.015686275f, 1};
// The number colour of a locked level, 91 / 255 in each channel.
constexpr Color kGrey{0.35686275f, 0.35686275f, 0.35686275f, 1};

// Loads the chooser from its scene file into a real world with input and UI, and works it through
// injected keys, pointers and touches. One world lives at a time; settings, input, screen size and
// assets are shared by the process, so they are set up and cleared around each test.
class MissionsSceneTest : public ::testing::Test {
protected:
    // The in-memory store comes first, so nothing a test writes reaches stored settings on disk.
    // The screen size is fixed because positions on the canvas are worked out in its pixels.
    void SetUp() override {
        SettingsStore::openInMemory();
        Input::reset();
        Audio::openHeadless();
        Screen::setSize(1920, 1080);
        const auto project = Assets::resolve("ProjectSettings", {".json"});
        ASSERT_TRUE(project);
        ProjectSettings::load(Assets::readJson(*project), project->string());
    }
    // The world goes first, while the assets, input and settings its objects may use are still in
    // place.
    void TearDown() override {
        world.reset();
        Assets::reload();
        ProjectSettings::reset();
        Input::reset();
        SettingsStore::openInMemory();
    }

    // The scene with the stored levels, after it has settled on its page.
    SwipeMenu& load(int active, int last, int width = 1920, int height = 1080) {
        // Ends the previous world, so a menu or object reference from an earlier load() is invalid
        // from here on.
        world.reset();
        Input::reset();
        Screen::setSize(width, height);
        world = std::make_unique<World>();
        world->addSystem<InputSystem>();
        UISystem::install(*world);
        world->setSceneLoader(&scenes);
        // The levels must be stored before the scene loads, because the menu picks its opening
        // page from them.
        SettingsStore::SetInt("ActiveLevel", active);
        SettingsStore::SetInt("LastLevel", last);
        EXPECT_TRUE(world->loadSceneNow("MissionsScene"));
        // Three seconds let the page sizes and the scroll bar ease to their final values; right
        // after loading they would still be moving.
        test::stepSeconds(*world, 3);
        SwipeMenu* menu = world->FindObjectOfType<SwipeMenu>();
        // Throws because a fatal gtest check needs a function returning void, and this one returns
        // a reference. The exception fails the test instead of letting a null pointer be followed.
        if (!menu) throw std::runtime_error("no SwipeMenu in the scene");
        return *menu;
    }

    // For objects that must be there and shown. Where a test expects something to be hidden it
    // calls Find() itself and compares with null.
    GameObject& at(const std::string& path) {
        GameObject* go = world->Find(path);
        if (!go) throw std::runtime_error("no shown object " + path);
        return *go;
    }

    Vec2 middle(GameObject& go) { return rectOf(go).screenRect().center(); }

    // The first frame brings the layout up to date before the middle is read. Press and release
    // then get a frame each, as both within one frame could be missed as a click.
    void click(GameObject& go) {
        world->step(1.0f / 60);
        const Vec2 p = middle(go);
        Input::injectPointer(PointerAction::Move, p);
        Input::injectPointer(PointerAction::Down, p);
        world->step(1.0f / 60);
        Input::injectPointer(PointerAction::Up, p);
        world->step(1.0f / 60);
    }

    // The key is held for one frame and released for one, so two calls in a row count as two
    // separate presses.
    void key(Key k) {
        Input::injectKey(k, true);
        world->step(1.0f / 60);
        Input::injectKey(k, false);
        world->step(1.0f / 60);
    }

    // Moves in 20 equal steps of one frame, about a third of a second, so the scroll area sees a
    // gradual drag and not a jump. The last step lands exactly on the end point before the
    // release.
    void drag(Vec2 from, Vec2 to) {
        Input::injectPointer(PointerAction::Move, from);
        Input::injectPointer(PointerAction::Down, from);
        world->step(1.0f / 60);
        for (int i = 1; i <= 20; ++i) {
            Input::injectPointer(PointerAction::Move, from + (to - from) * (float(i) / 20));
            world->step(1.0f / 60);
        }
        Input::injectPointer(PointerAction::Up, to);
        world->step(1.0f / 60);
    }

    // The page in front: its name, and that only its own level buttons and picture are shown.
    std::string front(SwipeMenu& menu) { return menu.levelname; }

    // The world keeps a pointer to the loader below, and members are destroyed in reverse order,
    // so the loader would go first. TearDown() avoids that by ending the world beforehand.
    std::unique_ptr<World> world;
    SceneFiles scenes;
};

// Ten levels share a page: 37 opens page 4, and 100 is still on page 10. Levels of 0 or less open
// the first page, while 201 opens page 21, the free mode, and is the only case that sets IsLast.
TEST_F(MissionsSceneTest, OpensOnThePageOfTheActiveLevel) {
    struct Case {
        int active, last;
        const char* page;
        int missionNo, isLast;
    } cases[] = {{1, 1, "Level1", 1, 0},       {37, 40, "Level4", 4, 0},     {100, 120, "Level10", 10, 0},
                 {101, 120, "Level11", 11, 0}, {200, 200, "Level20", 20, 0}, {201, 201, "Level21", 21, 1},
                 {0, 1, "Level1", 1, 0},       {-4, 1, "Level1", 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ActiveLevel " << c.active);
        SwipeMenu& menu = load(c.active, c.last);
        EXPECT_EQ(front(menu), c.page);
        EXPECT_EQ(SettingsStore::GetInt("MissionNo"), c.missionNo);
        EXPECT_EQ(SettingsStore::GetInt("IsLast"), c.isLast);
        // Pages and missions count from 1 but menu.pos from 0, so page 4 is found at pos[3].
        const int page = c.missionNo;
        // The free mode's page has a map but no level buttons, hence 20 groups here and 21 maps
        // below. On page 21 every group must be hidden.
        for (int n = 1; n <= 20; ++n) {
            const bool mine = n == page;
            EXPECT_EQ(world->Find("Canvas/LevelButtons/Mission" + std::to_string(n) + "Group") != nullptr,
                      mine)
                << n;
        }
        for (int n = 1; n <= 21; ++n) {
            EXPECT_EQ(world->Find("Canvas/Maps/Map" + std::to_string(n)) != nullptr, n == page) << n;
        }
        // The page in front has grown, the others shrunk and darkened.
        GameObject& shown = at("Canvas/Pages/Viewport/Content/" + std::string(c.page));
        // Sizes are approached by easing and never quite reached, so they get a tolerance; the
        // colours are compared exactly.
        EXPECT_NEAR(shown.transform().localScale().x, 0.95f, 0.02f);
        EXPECT_EQ(shown.GetComponent<Image>()->color, (Color{1, 1, 1, 1}));
        GameObject& other =
            at(page == 1 ? "Canvas/Pages/Viewport/Content/Level2" : "Canvas/Pages/Viewport/Content/Level1");
        EXPECT_NEAR(other.transform().localScale().x, 0.6f, 0.02f);
        EXPECT_EQ(other.GetComponent<Image>()->color, menu.darkGrayColor);
        // The bar has eased onto the page's centre.
        EXPECT_NEAR(at("Canvas/Pages/Scrollbar").GetComponent<Scrollbar>()->value(),
                    menu.pos[size_t(page - 1)], 0.01f);
    }
}

// With level 3 chosen and 5 the last unlocked, the first page holds every look at once: 1, 2, 4
// and 5 plain, 3 highlighted and enlarged, 6 to 10 grey.
TEST_F(MissionsSceneTest, OnlyUnlockedLevelsTakeATapAndShowTheirColours) {
    SwipeMenu& menu = load(3, 5);
    for (int level = 1; level <= 10; ++level) {
        SCOPED_TRACE(level);
        GameObject& button = at("Canvas/LevelButtons/Mission1Group/LevelButton" + std::to_string(level));
        const Color number = button.find("Text")->GetComponent<Text>()->color;
        const Image* image = button.find("Image")->GetComponent<Image>();
        if (level > 5) {
            EXPECT_EQ(number, kGrey);
            EXPECT_FLOAT_EQ(button.transform().localScale().x, 0.8f);
        } else if (level == 3) {
            EXPECT_EQ(number, (Color{1, 1, 1, 1}));
            EXPECT_EQ(image->color, kYellow);
            EXPECT_EQ(image->sprite->name, "buttonsklselected");
            EXPECT_FLOAT_EQ(button.transform().localScale().x, 1.5f);
        } else {
            EXPECT_EQ(number, kYellow);
            EXPECT_EQ(image->sprite->name, "buttonlevel");
        }
    }
    // A locked level is not chosen; an unlocked one is, and the old choice takes the plain look.
    click(at("Canvas/LevelButtons/Mission1Group/LevelButton7"));
    // The tap on 7 must leave the choice at 3, since 7 lies above the last unlocked level 5.
    EXPECT_EQ(SettingsStore::GetInt("ActiveLevel"), 3);
    click(at("Canvas/LevelButtons/Mission1Group/LevelButton5"));
    EXPECT_EQ(SettingsStore::GetInt("ActiveLevel"), 5);
    GameObject& old = at("Canvas/LevelButtons/Mission1Group/LevelButton3");
    EXPECT_EQ(old.find("Image")->GetComponent<Image>()->sprite->name, "buttonlevel");
    EXPECT_FLOAT_EQ(old.transform().localScale().x, 0.8f);
    EXPECT_EQ(old.find("Text")->GetComponent<Text>()->color, (Color{1, 1, 1, 1}))
        << "its number stays white until the next page change";
    EXPECT_FLOAT_EQ(at("Canvas/LevelButtons/Mission1Group/LevelButton5").transform().localScale().x, 1.5f);
    (void)menu;
}

// Loading the scene writes LastLevel back, held within 1 to 201. The top is one past the 200
// levels and means that all are won, so 250 becomes 201 while 57 stays.
TEST_F(MissionsSceneTest, TheColourRefreshKeepsLastLevelWithinTheCampaign) {
    for (const auto& [stored, kept] : {std::pair{0, 1}, {-3, 1}, {250, 201}, {201, 201}, {57, 57}}) {
        load(1, stored);
        EXPECT_EQ(SettingsStore::GetInt("LastLevel"), kept) << stored;
    }
}

TEST_F(MissionsSceneTest, SwipingArrowsAndKeysTurnThePages) {
    SwipeMenu& menu = load(1, 201);
    // A drag of the pages to the left by one page's width and a half brings page 2 or 3 in front.
    const Vec2 mid = middle(at("Canvas/Pages"));
    // How many pages 900 pixels turn depends on the page width, so the test asks only that page 1
    // was left and that the stored mission agrees with the new page.
    drag(mid, mid - Vec2{900, 0});
    test::stepSeconds(*world, 2);
    const std::string afterDrag = front(menu);
    EXPECT_NE(afterDrag, "Level1") << "a drag turns the pages";
    // Dropping the five letters of "Level" leaves the page number: "Level3" gives 3.
    EXPECT_EQ(SettingsStore::GetInt("MissionNo"), std::stoi(afterDrag.substr(5)));

    // A new world, so the first menu reference must not be used any more. Level 11 opens page 2,
    // which makes the next page Level3.
    SwipeMenu& turned = load(11, 201);
    click(at("Canvas/ButtonNextPage"));
    test::stepSeconds(*world, 2);
    EXPECT_EQ(front(turned), "Level3");
    key(Key::RightArrow);
    test::stepSeconds(*world, 2);
    EXPECT_EQ(front(turned), "Level4");
    // Three steps back in quick succession, before the bar has come to rest, must each count: page
    // 4 less 3 is page 1.
    key(Key::LeftArrow);
    key(Key::LeftArrow);
    click(at("Canvas/ButtonPreviousPage"));
    test::stepSeconds(*world, 2);
    EXPECT_EQ(front(turned), "Level1");
    EXPECT_EQ(SettingsStore::GetInt("MissionNo"), 1);
    key(Key::LeftArrow);
    test::stepSeconds(*world, 1);
    EXPECT_EQ(front(turned), "Level1") << "no page before the first";
}

// The keys walk through levels, and the page follows when a border is crossed: 10 to 11 turns to
// page 2. From 11 the first press reaches 12, and the second is stopped there by LastLevel. Two
// presses down return to 10 and its page.
TEST_F(MissionsSceneTest, UpAndDownChooseTheUnlockedLevelsAcrossPages) {
    SwipeMenu& menu = load(10, 12);
    key(Key::UpArrow);
    test::stepSeconds(*world, 2);
    EXPECT_EQ(SettingsStore::GetInt("ActiveLevel"), 11);
    EXPECT_EQ(front(menu), "Level2");
    key(Key::UpArrow);
    key(Key::UpArrow);
    EXPECT_EQ(SettingsStore::GetInt("ActiveLevel"), 12) << "not past the last unlocked level";
    key(Key::DownArrow);
    key(Key::DownArrow);
    test::stepSeconds(*world, 2);
    EXPECT_EQ(SettingsStore::GetInt("ActiveLevel"), 10);
    EXPECT_EQ(front(menu), "Level1");
}

// Level 150 opens page 15, and six steps to the right lead to page 21. ActiveLevel is still 150,
// which on its own would mean mode 2, so mode 1 at the end shows that the page decides.
TEST_F(MissionsSceneTest, TheFreeModePageOpensTheSandboxOnlyOnceEveryLevelIsWon) {
    load(150, 201);
    for (int i = 0; i < 6; ++i) key(Key::RightArrow);
    test::stepSeconds(*world, 2);
    EXPECT_EQ(SettingsStore::GetInt("IsLast"), 1);
    EXPECT_EQ(SettingsStore::GetInt("MissionNo"), 21);
    EXPECT_TRUE(world->Find("Canvas/Maps/Map21/FreeModeHint"));
    EXPECT_EQ(at("Canvas/TopBar/TextMission").GetComponent<Text>()->text, "FREE MODE");
    at("MissionsManager").GetComponent<MissionsScript>()->Play();
    EXPECT_EQ(SettingsStore::GetInt("VSMode"), 1);
}

// From 4:3 to 21:9 every control of the chooser stays on the screen and takes a tap.
TEST_F(MissionsSceneTest, EveryControlIsOnScreenFromFourByThreeToTwentyOneByNine) {
    // The first pair spells out the type and the others take it over. Each size reloads the scene,
    // so the layout is worked out afresh for it.
    for (const auto& [w, h] : {std::pair{1024, 768}, {1280, 720}, {2400, 1080}, {2560, 1080}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        load(1, 10, w, h);
        for (const char* path :
             {"Canvas/TopBar/ButtonBack", "Canvas/BottomBar/ButtonPlay", "Canvas/BottomBar/ButtonTroops",
              "Canvas/BottomBar/ButtonSlots", "Canvas/ButtonPreviousPage", "Canvas/ButtonNextPage",
              "Canvas/LevelButtons/Mission1Group/LevelButton1",
              "Canvas/LevelButtons/Mission1Group/LevelButton10", "Canvas/TopBar/RankGroup"}) {
            // The rectangle is in screen pixels after scaling, so it can be held directly against
            // the width and height.
            const Rect r = rectOf(at(path)).screenRect();
            EXPECT_GE(r.x, 0) << path;
            EXPECT_GE(r.y, 0) << path;
            EXPECT_LE(r.x + r.width, float(w)) << path;
            EXPECT_LE(r.y + r.height, float(h)) << path;
        }
        // load() has just stored level 1, so reading 10 proves that this tap arrived at this size
        // too.
        click(at("Canvas/LevelButtons/Mission1Group/LevelButton10"));
        EXPECT_EQ(SettingsStore::GetInt("ActiveLevel"), 10);
    }
}

}  // namespace
}  // namespace tv

namespace tv {
namespace {

// A finger works as the mouse does: a swipe turns the pages, a tap chooses a level.
TEST_F(MissionsSceneTest, AFingerSwipesAndTaps) {
    // LastLevel 30 unlocks the last button of pages 1 to 3, which the tap below relies on wherever
    // in that range the swipe ends.
    SwipeMenu& menu = load(1, 30);
    const Vec2 mid = middle(at("Canvas/Pages"));
    Input::injectTouch(0, TouchPhase::Began, mid);
    world->step(1.0f / 60);
    for (int i = 1; i <= 20; ++i) {
        // Twenty steps of 40 pixels make 800 in all, the same point at which the finger lifts.
        Input::injectTouch(0, TouchPhase::Moved, mid - Vec2{float(i) * 40, 0});
        world->step(1.0f / 60);
    }
    Input::injectTouch(0, TouchPhase::Ended, mid - Vec2{800, 0});
    world->step(1.0f / 60);
    test::stepSeconds(*world, 2);
    EXPECT_NE(front(menu), "Level1");
    const std::string page = front(menu).substr(5);
    // The last level of a page is ten times its number: page 3 ends with LevelButton30.
    GameObject& button =
        at("Canvas/LevelButtons/Mission" + page + "Group/LevelButton" + std::to_string(std::stoi(page) * 10));
    const Vec2 p = middle(button);
    // The tap uses another finger number than the swipe, so it is followed as a touch of its own.
    Input::injectTouch(1, TouchPhase::Began, p);
    world->step(1.0f / 60);
    Input::injectTouch(1, TouchPhase::Ended, p);
    world->step(1.0f / 60);
    EXPECT_EQ(SettingsStore::GetInt("ActiveLevel"), std::stoi(page) * 10);
}

}  // namespace
}  // namespace tv

namespace tv {
namespace {

// Builds its world by hand because load() always opens the chooser. Level 185 is the first of the
// United Kingdom's three, (185 - 101) / 3 = 28 exactly, and Germany is not the enemy there, so no
// other country steps in.
TEST_F(MissionsSceneTest, TheTitleCardSceneShowsTheVersusBannerAndTheBackKeyReturnsToTheChooser) {
    world = std::make_unique<World>();
    world->addSystem<InputSystem>();
    UISystem::install(*world);
    world->setSceneLoader(&scenes);
    SettingsStore::SetInt("ActiveLevel", 185);
    SettingsStore::SetInt("VSMode", 2);
    SettingsStore::SetString("PlayerFlag", "Germany");
    ASSERT_TRUE(world->loadSceneNow("GameOpeningScene"));
    test::stepFrames(*world, 3);
    EXPECT_EQ(at("Canvas/Card/TextMissionNo").GetComponent<Text>()->text, "MISSION 185");
    EXPECT_EQ(at("Canvas/VSObject/ImageRight/TextCountry").GetComponent<Text>()->text, "United Kingdom");
    EXPECT_EQ(at("Canvas/VSObject/ImageLeft/TextCountry").GetComponent<Text>()->text, "Germany");
    EXPECT_EQ(SettingsStore::GetString("VSEnemy"), "United_Kingdom");
    // Only a few frames have passed, so the card's own timer is still running when the key leaves
    // it.
    key(Key::Escape);
    EXPECT_EQ(world->activeSceneName(), "MissionsScene");
    // Four seconds are longer than the card's 3.3, so a timer that outlived its scene would have
    // opened the battle by now.
    test::stepSeconds(*world, 4);
    EXPECT_EQ(world->activeSceneName(), "MissionsScene")
        << "the battle does not follow once the card is left";
}

}  // namespace
}  // namespace tv
