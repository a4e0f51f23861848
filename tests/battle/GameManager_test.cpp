/*
 * Drives GameManager inside a battle scene assembled in code and checks what reaches the settings
 * store, the interface objects, the clock and the scene loader. BattleTest owns the world: a test
 * stores its settings first and then calls start(), because the controller reads them in its first
 * frame. BattleProbe components take the places of the factory, the music, a unit and the level
 * bar, and log the calls they receive. Table tests call fresh() where a row needs a new battle,
 * since settings, input, volume and project settings are reached through static calls and would
 * otherwise carry over.
 */
#include "battle/GameManager.h"

#include "platform/assets/Assets.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/Log.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "settings/GameSettings.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace tv {
namespace {

// Records every message that reaches its object: the factory's creation calls, the music's fades,
// a unit's orders, the level bar's ZeroPoint.
class BattleProbe : public Behaviour {
    TV_COMPONENT(BattleProbe, Behaviour)

public:
    // Calls in order of arrival. A creation call is kept as its name, a space and the type number,
    // so CreateTank(3) becomes "CreateTank 3"; the other calls are kept as the bare name. Tests
    // compare the whole vector, so an extra or repeated call fails them too.
    std::vector<std::string> got;
    void CreateSoldier(int t) { got.push_back("CreateSoldier " + std::to_string(t)); }
    void CreateVehicle(int t) { got.push_back("CreateVehicle " + std::to_string(t)); }
    void CreatePanzer(int t) { got.push_back("CreatePanzer " + std::to_string(t)); }
    void CreateTank(int t) { got.push_back("CreateTank " + std::to_string(t)); }
    void CreateHelicopter(int t) { got.push_back("CreateHelicopter " + std::to_string(t)); }
    void CreateTarget(int t) { got.push_back("CreateTarget " + std::to_string(t)); }
    void FadeIn() { got.push_back("FadeIn"); }
    void FadeOut() { got.push_back("FadeOut"); }
    void MoveOrder() { got.push_back("MoveOrder"); }
    void StopOrder() { got.push_back("StopOrder"); }
    void ZeroPoint() { got.push_back("ZeroPoint"); }
};

// Remembers which scene was asked for; builds nothing.
// Knows the game's scenes by name only, so a misspelt scene is not found, as in the game.
class RecordingScenes final : public SceneLoader {
public:
    // Requested names in call order. fresh() empties the list, so each table row sees its own
    // requests only.
    std::vector<std::string> loaded;
    bool exists(std::string_view name) override {
        // The transparent comparator std::less<> lets contains() take the string_view directly,
        // without building a std::string for the lookup.
        static const std::set<std::string, std::less<>> kScenes = {
            "GameOpeningScene", "LoadingScene", "LoginScene", "MissionsScene", "MainScene",
            "NoInternetScene",  "SandboxScene", "SlotsScene", "TroopsScene",   "LastScene"};
        return kScenes.contains(name);
    }
    // Reports success without creating or destroying anything, so a test can go on examining its
    // battle after a scene was requested.
    bool load(World&, std::string_view name) override {
        loaded.emplace_back(name);
        return true;
    }
};

}  // namespace

// Registers each handler under the same spelling that it logs. A handler added to BattleProbe
// needs its own line here to be reachable by name.
TV_REFLECT(BattleProbe) {
    r.op("CreateSoldier", &BattleProbe::CreateSoldier);
    r.op("CreateVehicle", &BattleProbe::CreateVehicle);
    r.op("CreatePanzer", &BattleProbe::CreatePanzer);
    r.op("CreateTank", &BattleProbe::CreateTank);
    r.op("CreateHelicopter", &BattleProbe::CreateHelicopter);
    r.op("CreateTarget", &BattleProbe::CreateTarget);
    r.op("FadeIn", &BattleProbe::FadeIn);
    r.op("FadeOut", &BattleProbe::FadeOut);
    r.op("MoveOrder", &BattleProbe::MoveOrder);
    r.op("StopOrder", &BattleProbe::StopOrder);
    r.op("ZeroPoint", &BattleProbe::ZeroPoint);
}

namespace {

// The left side's six categories come first, then the right side's in the same order. build()
// creates the texts from this list and the kill count test pairs its expected numbers with it by
// index, so a change of order here has to be made there as well.
constexpr const char* kResultLines[] = {"SoldiersLeft",      "VehiclesLeft",   "LightArmoredLeft",
                                        "HeavyArmoredLeft",  "AircraftsLeft",  "BallisticsLeft",
                                        "SoldiersRight",     "VehiclesRight",  "LightArmoredRight",
                                        "HeavyArmoredRight", "AircraftsRight", "BallisticsRight"};

// A battle scene built in code: the controller with every scene reference it reads.
class BattleTest : public ::testing::Test {
protected:
    // Runs before each test and again from fresh(). It therefore resets the static state and also
    // configures whichever world is current.
    void SetUp() override {
        SettingsStore::openInMemory();
        Input::reset();
        AudioListener::setVolume(1);
        world().addSystem<InputSystem>();
        world().setSceneLoader(&scenes);
        world().setActiveSceneName("MainScene");
        const auto project = Assets::resolve("ProjectSettings", {".json"});
        // Has to precede the dereference on the next line. When gtest itself calls SetUp, a fatal
        // failure here also keeps the test body from running.
        ASSERT_TRUE(project);
        ProjectSettings::load(Assets::readJson(*project), project->string());
    }
    // The statics outlive the fixture, so they are put back here; otherwise a muted volume, a held
    // key or a stored level would leak into the next test of the same process.
    void TearDown() override {
        ProjectSettings::reset();
        Input::reset();
        AudioListener::setVolume(1);
        SettingsStore::openInMemory();
    }

    // A null parent makes a top-level object. The active flag is applied before the caller adds
    // components, so the components of a hidden node are added while it is already inactive.
    GameObject& node(const std::string& name, GameObject* parent = nullptr, bool active = true) {
        GameObject& go = world().CreateGameObject(name, parent);
        go.SetActive(active);
        return go;
    }
    Text& text(const std::string& name, GameObject* parent) {
        return node(name, parent).AddComponent<Text>();
    }
    Image& image(const std::string& name, GameObject* parent) {
        return node(name, parent).AddComponent<Image>();
    }

    // Assembles the scene but runs no frame. Tests that must change an object or place units
    // before the controller starts call this and step the world themselves; the others use
    // start().
    GameManager& build() {
        GameObject& cam = node("Main Camera");
        cam.setTag("MainCamera");
        // The size is a recognisable value: the start test expects startCameraSize() to return
        // this same 6.5.
        cam.AddComponent<Camera>().orthographicSize = 6.5f;
        GameObject& factoryObject = node("CreateManager");
        factoryObject.setTag("CreateManager");
        factory = &factoryObject.AddComponent<BattleProbe>();
        GameObject& musicObject = node("MainAudio");
        musicObject.setTag("MainAudio");
        music = &musicObject.AddComponent<BattleProbe>();

        GameObject& canvas = node("Canvas");
        slots = &node("Slots", &canvas);
        // Slot names count from 1 and the vector from 0, so "Slot10" is buttons[9]. Each slot
        // carries two images: its own background and the icon on the ImageSquare child, which
        // imageOf() and iconOf() tell apart.
        for (int i = 1; i <= 10; ++i) {
            GameObject& slot = node("Slot" + std::to_string(i), slots);
            slot.AddComponent<Image>();
            buttons.push_back(&slot.AddComponent<Button>());
            image("ImageSquare", &slot);
        }
        // Both panels start hidden, so a test that finds one active knows that the controller
        // opened it.
        pause = &node("PanelPause", &canvas, false);
        result = &node("PanelGameOver", &canvas, false);
        // The header, the time, the category counts and the country captions are not handed to the
        // controller as fields; it is given only the panel above them. Their names and nesting
        // must therefore stay as they are, and resultText() uses the same paths.
        text("TextHeader", result);
        text("TextTime", result);
        GameObject& details = node("TextDetails", result);
        GameObject& values = node("DetailValues", &details);
        for (const char* line : kResultLines) text(line, &values);
        GameObject& earned = node("EarnedExpText", &details);
        Text& earnedValue = text("EarnedExpTextVal", &earned);
        text("TextCountryLeft", &details);
        text("TextCountryRight", &details);
        text("TextInfo", &node("ButtonDoubleExp", result));
        GameObject& groups = node("TextGroups", result);
        image("ImgCountryLeft", &groups);
        image("ImgCountryRight", &groups);
        GameObject& levelBar = node("LevelBar", result);
        // Shows whether the bar was sent ZeroPoint, which the tests expect after a victory that
        // earned nothing and not when experience was earned.
        levelBarProbe = &levelBar.AddComponent<BattleProbe>();
        dark = &node("ImgBgDark", &canvas, false);
        vs = &node("VSObject", &canvas);
        image("ImageFlagLeft", vs);
        image("ImageFlagRight", vs);
        soundOn = &node("SoundOnButton", &canvas);
        soundOff = &node("SoundOffButton", &canvas);
        cameraOn = &node("CameraOnButton", &canvas);
        cameraOff = &node("CameraOffButton", &canvas);

        // The controller comes last, when the objects it refers to exist. Its fields must be
        // filled before the first step, since that frame runs its start.
        GameManager& gm = node("GameManager").AddComponent<GameManager>();
        gm.panelGameOver = result;
        gm.panelPause = pause;
        gm.Slots = slots;
        gm.ImgBgDark = dark;
        gm.VSObject = vs;
        gm.SoundOnButton = soundOn;
        gm.SoundOffButton = soundOff;
        gm.CameraOnButton = cameraOn;
        gm.CameraOffButton = cameraOff;
        gm.LevelBarObject = &levelBar;
        gm.EarnedExpTextVal = &earnedValue;
        gm.RankText = &text("RankText", result);
        gm.RankImage = &image("RankImage", result);
        gm.ExpBarText = &text("ExpBarText", result);
        gm.ExpBar = &image("ExpBar", result);
        gm.textMissionValue = &text("TextMissionValue", &canvas);
        // Pointers to the ten separately named fields, so that a loop can fill them. The order
        // matters: entry 0 is ButtonSlot1 and receives buttons[0], up to entry 9, which is
        // ButtonSlot10.
        Ref<Button>* refs[] = {&gm.ButtonSlot1, &gm.ButtonSlot2, &gm.ButtonSlot3, &gm.ButtonSlot4,
                               &gm.ButtonSlot5, &gm.ButtonSlot6, &gm.ButtonSlot7, &gm.ButtonSlot8,
                               &gm.ButtonSlot9, &gm.ButtonSlot10};
        for (size_t i = 0; i < 10; ++i) *refs[i] = buttons[i];
        return gm;
    }

    // Builds the scene and runs its first frame (the controller's start).
    GameManager& start() {
        GameManager& gm = build();
        world().step(1.0f / 60);
        return gm;
    }

    // Takes two frames, one with the key down and one with it up. The release is what makes a
    // second call a new press instead of a key still held.
    void pressBack() {
        Input::injectKey(Key::Escape, true);
        world().step(1.0f / 60);
        Input::injectKey(Key::Escape, false);
        world().step(1.0f / 60);
    }

    // The path is relative to the result panel, so build() must have run. A missing object or a
    // missing Text yields a marker string containing the path, which makes the comparison fail
    // with a readable message instead of dereferencing null.
    std::string resultText(const std::string& path) const {
        GameObject* go = result->find(path);
        return go && go->GetComponent<Text>() ? go->GetComponent<Text>()->text : "<missing " + path + ">";
    }
    // The icon sits on the child object; the lookup is not checked, so this works only for buttons
    // made by build().
    static Image& iconOf(Button* b) { return *b->gameObject().find("ImageSquare")->GetComponent<Image>(); }
    static Image& imageOf(Button* b) { return *b->gameObject().GetComponent<Image>(); }

    World& world() { return *owned; }
    // A new battle in a new world, for each row of a table.
    void fresh() {
        // The old world is destroyed before the new one is constructed. The assignment alone would
        // construct the new world first, and the two would exist side by side for a moment.
        owned.reset();
        owned = std::make_unique<World>();
        // build() appends to this vector, so without the clear index 0 would still be a button of
        // the destroyed world. The other pointers of the fixture are stale as well until build()
        // assigns them again.
        buttons.clear();
        scenes.loaded.clear();
        // Opens an empty settings store again, which is why a row writes its settings after
        // fresh() and before start().
        SetUp();
    }

    // Created with the fixture, so world() can already be used when SetUp runs.
    std::unique_ptr<World> owned = std::make_unique<World>();
    RecordingScenes scenes;
    // Set by build() and not owned: these point into the current world and are valid only as long
    // as it is.
    BattleProbe* factory = nullptr;
    BattleProbe* music = nullptr;
    BattleProbe* levelBarProbe = nullptr;
    std::vector<Button*> buttons;
    GameObject *slots = nullptr, *pause = nullptr, *result = nullptr, *dark = nullptr, *vs = nullptr;
    GameObject *soundOn = nullptr, *soundOff = nullptr, *cameraOn = nullptr, *cameraOff = nullptr;
};

// ---- Battle controller ----

struct SlotCase {
    // Written to both Slot1 and Slot2, so that each row shows the first slot and an ordinary slot
    // side by side.
    const char* item;
    const char* call;  // what a press asks of the factory; "" for nothing
    const char* icon;  // the sprite's name on the slot
};

// Soldiers, vehicles, panzers, tanks and helicopters keep their own type number. The rest share
// the numbering of CreateTarget: cannons keep theirs, the drone is 6, aircraft add 6 and
// ballistics add 11, so Aircraft_Type5 gives 11 and Ballistics_Type1 gives 12. The last rows try
// numbers outside the range, a two-digit number and a lower-case name, which must all behave like
// an empty slot.
const SlotCase kSlotCases[] = {
    {"Soldier_Type1", "CreateSoldier 1", "Square_type1b"},
    {"Soldier_Type6", "CreateSoldier 6", "Square_type6b"},
    {"Vehicle_Type1", "CreateVehicle 1", "SqVehicle_type1b"},
    {"Vehicle_Type5", "CreateVehicle 5", "SqVehicle_type5b"},
    {"Panzer_Type2", "CreatePanzer 2", "SqPanzer_type2b"},
    {"Tank_Type3", "CreateTank 3", "SqTank_type3b"},
    {"Helicopter_Type5", "CreateHelicopter 5", "SqHelicopter_type5b"},
    {"Cannon_Type1", "CreateTarget 1", "SqCannon_type1b"},
    {"Cannon_Type5", "CreateTarget 5", "SqCannon_type5b"},
    {"Drone_Type1", "CreateTarget 6", "SqDrone_type1b"},
    {"Aircraft_Type1", "CreateTarget 7", "SqAircraft_type1b"},
    {"Aircraft_Type5", "CreateTarget 11", "SqAircraft_type5b"},
    {"Ballistics_Type1", "CreateTarget 12", "SqBallistics_type1b"},
    {"Ballistics_Type5", "CreateTarget 16", "SqBallistics_type5b"},
    // Empty and unknown items: no action, the empty icon.
    {"", "", "SqEmpty"},
    {"Soldier_Type7", "", "SqEmpty"},
    {"Drone_Type2", "", "SqEmpty"},
    {"Tank_Type0", "", "SqEmpty"},
    {"Tank_Type10", "", "SqEmpty"},
    {"tank_type3", "", "SqEmpty"},
};

TEST_F(BattleTest, SlotButtonsFollowTheStoredArmy) {
    // Tint of the icon on an empty slot. The slot's background uses a different grey, 0.5 in each
    // channel, and is checked separately below.
    const Color grey = GameSettings::GetColor("#989898");
    for (const SlotCase& c : kSlotCases) {
        SCOPED_TRACE(std::string("item '") + c.item + "'");
        fresh();
        SettingsStore::SetString("Slot1", c.item);
        SettingsStore::SetString("Slot2", c.item);
        start();
        // An empty call text marks a row whose item must be refused; the expected colours and
        // calls all follow from it.
        const bool known = *c.call != 0;
        for (int slot = 0; slot < 2; ++slot) {
            Button* b = buttons[slot];
            // The sprite is checked before its name is read, since a slot without one would be a
            // null dereference.
            ASSERT_TRUE(iconOf(b).sprite);
            EXPECT_EQ(iconOf(b).sprite->name, c.icon);
            EXPECT_EQ(iconOf(b).color, known ? Color::white() : grey);
            b->Press();
        }
        // Both slots hold the same item and each is pressed once, so a known item must reach the
        // factory exactly twice and a refused one not at all.
        const std::vector<std::string> expected =
            known ? std::vector<std::string>{c.call, c.call} : std::vector<std::string>{};
        EXPECT_EQ(factory->got, expected);
        EXPECT_EQ(imageOf(buttons[0]).color, Color::white()) << "slot 1 keeps its colour";
        // Only the background of the second slot is dimmed for a refused item; the first slot
        // stays white either way.
        EXPECT_EQ(imageOf(buttons[1]).color, known ? Color::white() : (Color{0.5f, 0.5f, 0.5f, 1}));
    }
}

TEST_F(BattleTest, EveryPressOfASlotAsksTheFactoryOnce) {
    // The last slot is used because its key is the only one with two digits. Slot9 is never stored
    // and so counts as empty.
    SettingsStore::SetString("Slot10", "Tank_Type3");
    start();
    buttons[9]->Press();
    buttons[9]->Press();
    buttons[8]->Press();  // empty
    EXPECT_EQ(factory->got, (std::vector<std::string>{"CreateTank 3", "CreateTank 3"}));
    EXPECT_EQ(imageOf(buttons[8]).color, (Color{0.5f, 0.5f, 0.5f, 1}));
}

TEST_F(BattleTest, StartSetsFlagsLevelSpeedAndFadesTheMenuMusic) {
    SettingsStore::SetString("PlayerFlag", "Germany");
    SettingsStore::SetInt("ActiveLevel", 37);
    GameManager& gm = start();
    EXPECT_EQ(gm.LeftFlag, "Germany");
    // No VSMode is stored here, so the enemy has no country and gets the placeholder flag.
    EXPECT_EQ(gm.RightFlag, "EmptyFlag");
    EXPECT_TRUE(vs->activeSelf()) << "mode 0 leaves the banner as the scene has it";
    EXPECT_EQ(gm.textMissionValue->text, "37");
    // 1.3 is the normal speed of a battle. The pause, time and leaving tests below all expect the
    // clock to return to this value, not to 1.
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.3f);
    EXPECT_FLOAT_EQ(gm.startCameraSize(), 6.5f);
    // The whole log is compared, so the start must send exactly one message to the music.
    EXPECT_EQ(music->got, std::vector<std::string>{"FadeOut"});
    EXPECT_EQ(GameManager::instance.get(), &gm);
}

// One stored versus setting and what the first frame must make of it. An empty enemy stands for a
// battle in which no country was chosen.
struct VersusCase {
    int mode;
    const char* enemy;
    const char* rightFlag;
    bool bannerShown;
};

TEST_F(BattleTest, VersusModesSetTheEnemyAndTheBanner) {
    const VersusCase cases[] = {
        {1, "Brazil", "Brazil", true},
        {1, "", "EmptyFlag", false},  // a versus battle with no enemy country is nameless
        {2, "Japan", "Japan", true},
        {2, "", "EmptyFlag", false},
    };
    for (const VersusCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " '" + c.enemy + "'");
        fresh();
        SettingsStore::SetString("PlayerFlag", "Turkey");
        SettingsStore::SetInt("VSMode", c.mode);
        SettingsStore::SetString("VSEnemy", c.enemy);
        GameManager& gm = build();
        // Hidden before the first frame, so that finding the banner active proves the controller
        // turned it on. This is why the test uses build() and not start().
        vs->SetActive(false);
        world().step(1.0f / 60);
        EXPECT_EQ(gm.RightFlag, c.rightFlag);
        EXPECT_EQ(vs->activeSelf(), c.bannerShown);
        // The player's flag is expected in every row, even in those where the banner itself stays
        // hidden.
        const Image* left = vs->find("ImageFlagLeft")->GetComponent<Image>();
        ASSERT_TRUE(left->sprite);
        EXPECT_EQ(left->sprite->name, "Turkey");
        const Image* right = vs->find("ImageFlagRight")->GetComponent<Image>();
        // With no enemy country only the flag's name and the hidden banner are checked, not the
        // right-hand picture.
        if (*c.enemy) {
            ASSERT_TRUE(right->sprite);
            EXPECT_EQ(right->sprite->name, c.enemy);
        }
    }
}

TEST_F(BattleTest, PauseAndContinueSetTheClock) {
    GameManager& gm = start();
    gm.PauseGame();
    EXPECT_TRUE(pause->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0);
    gm.PauseGame();  // the pause button again resumes
    EXPECT_FALSE(pause->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.3f);
    // The scale is moved away from game speed by hand while nothing is paused. Continuing must
    // then set 1.3 outright, not merely keep or restore what it finds.
    Time::setTimeScale(1);
    gm.ContinueGame();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.3f) << "continuing plays at game speed, never 1";
}

TEST_F(BattleTest, TheBackKeyPausesAndResumes) {
    start();
    // Goes through the injected key and whole frames instead of calling PauseGame(). The second
    // press arrives while the time scale is 0, so the key must still be handled with the clock
    // stopped.
    pressBack();
    EXPECT_TRUE(pause->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0);
    pressBack();
    EXPECT_FALSE(pause->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.3f);
}

TEST_F(BattleTest, TheResultPanelIgnoresTheBackKeyAndThePauseButtonOnlyResumes) {
    GameManager& gm = start();
    gm.GameOver(true);
    pressBack();
    EXPECT_FALSE(pause->activeSelf());
    // The end of the battle does not stop the clock, and the ignored key must not stop it either.
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.3f);
    // The back key can no longer open the panel at this point, so the paused state is set up by
    // hand to see which controls can still leave it.
    pause->SetActive(true);
    Time::setTimeScale(0);
    pressBack();
    EXPECT_TRUE(pause->activeSelf()) << "the back key does nothing while the result shows";
    gm.PauseGame();
    EXPECT_FALSE(pause->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.3f);
}

// Calls each way out from a paused battle and checks the clock, the music and the requested scene.
TEST_F(BattleTest, LeavingLoadsTheRightSceneAtGameSpeed) {
    struct Case {
        void (GameManager::*op)();
        const char* scene;
        bool fadesIn;
    };
    const Case cases[] = {{&GameManager::RestartGame, "MainScene", false},
                          {&GameManager::NextLevel, "MissionsScene", false},
                          {&GameManager::LoadMissionsScene, "MissionsScene", false},
                          {&GameManager::ReturnToMenu, "LoginScene", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        fresh();
        GameManager& gm = start();
        // Drops the FadeOut sent by the start, so that only messages caused by leaving are
        // compared.
        music->got.clear();
        gm.PauseGame();  // leaving from the pause panel
        (gm.*c.op)();
        // The scene is turned into a std::string because comparing two char pointers would compare
        // addresses. Restarting and returning to the menu put the clock back to 1.3; the two ways
        // to the missions leave it at the 0 set by the pause.
        EXPECT_FLOAT_EQ(Time::timeScale(), c.fadesIn || c.scene == std::string("MainScene") ? 1.3f : 0.0f);
        EXPECT_EQ(music->got, c.fadesIn ? std::vector<std::string>{"FadeIn"} : std::vector<std::string>{});
        // The request is checked after a whole frame, so it need not have reached the loader
        // within the call itself.
        world().step(1.0f / 60);
        EXPECT_EQ(scenes.loaded, std::vector<std::string>{c.scene});
    }
}

TEST_F(BattleTest, ASecondControllerDestroysItself) {
    GameManager& first = start();
    GameObject& other = node("GameManager2");
    other.AddComponent<GameManager>();
    // The second controller starts in this frame, finds the instance taken and removes its own
    // object; by the end of the step the object can no longer be found by name.
    world().step(1.0f / 60);
    EXPECT_EQ(GameManager::instance.get(), &first);
    EXPECT_EQ(world().Find("GameManager2"), nullptr);
}

TEST_F(BattleTest, BattleTimeIsGameTimeAndStandsStillWhilePaused) {
    GameManager& gm = start();
    // The first frame has already run, so the clock is measured from here and not assumed to be
    // zero.
    const float atStart = gm.battleTime();
    test::stepFrames(world(), 120);  // two seconds of real time at game speed 1.3
    EXPECT_NEAR(gm.battleTime() - atStart, 2.6, 1e-3) << "the battle clock runs at the game speed";
    const float before = gm.battleTime();
    gm.PauseGame();
    test::stepFrames(world(), 120);
    // Exact equality is meant: at a time scale of 0 the 120 frames must add nothing at all.
    EXPECT_EQ(gm.battleTime(), before);
    gm.ContinueGame();
    test::stepFrames(world(), 60);
    // Measured from before the pause: 60 frames are one real second, or 1.3 seconds of game time,
    // so any paused time counted by mistake would show up here.
    EXPECT_NEAR(gm.battleTime() - before, 1.3, 1e-3);
}

// ---- Target tracking ----

struct Unit {
    // The tag decides the side. An object with another tag, such as "Untagged", must be ignored
    // wherever it stands.
    const char* tag;
    float x, y;
};

struct TargetCase {
    const char* what;
    std::vector<Unit> units;
    // The index counts through the whole units list, not within one side, so the right-hand
    // results usually start after the left units.
    int left;   // index into units of the expected LeftTarget, -1 none
    int right;  // the same for RightTarget
};

TEST_F(BattleTest, FrontUnitsOfBothSides) {
    // The mirror row works because the left side is measured from x = -1 and the right side from x
    // = 1: 3 and -5 are both 4 away from the first, 4 and -2 both 3 away from the second. In the
    // height row, measured at y = 0, the left squares are 25 + 1 = 26 against 9 + 25 = 34, so the
    // unit with the smaller x is the farther one and wins.
    const TargetCase cases[] = {
        {"the farthest left unit and the nearest right unit",
         {{"left", 2, -1}, {"left", 9, -1}, {"left", 5, -1}, {"right", 30, -1}, {"right", 12, -1}},
         1,
         4},
        {"ties: the later left unit, the earlier right unit",
         {{"left", 4, -1}, {"left", 4, -1}, {"right", 10, -1}, {"right", 10, -1}},
         1,
         2},
        {"mirror-image ties around the point count as equal",
         {{"left", 3, -1}, {"left", -5, -1}, {"right", 4, -1}, {"right", -2, -1}},
         1,
         2},
        {"units at or above y = 0 are never picked",
         {{"left", 40, 0}, {"left", 50, 4}, {"left", 1, -0.5f}, {"right", 1.5f, 3}, {"right", 20, -2}},
         2,
         4},
        {"height enters the distance",
         {{"left", 4, -1}, {"left", 2, -5}, {"right", 3, -0.1f}, {"right", 2, -3}},
         1,
         2},
        {"a side in the air only publishes none",
         {{"left", 5, 2}, {"right", 5, 2}, {"Untagged", 5, -1}},
         -1,
         -1},
    };
    for (const TargetCase& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        // Only built, not started, because the units must be in place before the first frame
        // searches for them.
        GameManager& gm = build();
        std::vector<GameObject*> made;
        for (const Unit& u : c.units) {
            GameObject& go = node(u.tag);
            go.setTag(u.tag);
            go.transform().setPosition({u.x, u.y, 0});
            made.push_back(&go);
        }
        world().step(1.0f / 60);  // the first search runs at the start
        // The negative index is tested before the cast; -1 converted to size_t would be a huge
        // index.
        EXPECT_EQ(gm.LeftTarget.get(), c.left < 0 ? nullptr : made[size_t(c.left)]);
        EXPECT_EQ(gm.RightTarget.get(), c.right < 0 ? nullptr : made[size_t(c.right)]);
    }
}

TEST_F(BattleTest, FrontUnitsAreSearchedTwiceASecondOfGameTime) {
    GameManager& gm = start();
    GameObject& first = node("soldier_type1(Clone)");
    first.setTag("left");
    first.transform().setPosition({3, -1, 0});
    // The two waits lie on either side of the half-second interval: 0.4 stops short of the next
    // search and the further 0.15 makes 0.55, which passes it.
    test::stepSeconds(world(), 0.4);
    EXPECT_FALSE(gm.LeftTarget) << "not before the next search";
    test::stepSeconds(world(), 0.15);
    EXPECT_EQ(gm.LeftTarget.get(), &first);

    // Added while the first unit is still the target. When that one dies, the replacement already
    // exists, yet the field must read empty until a search has run.
    GameObject& behind = node("soldier_type2(Clone)");
    behind.setTag("left");
    behind.transform().setPosition({1, -1, 0});
    Destroy(first);
    world().step(1.0f / 60);
    EXPECT_FALSE(gm.LeftTarget) << "a dead front unit reads as gone until the next search";
    test::stepSeconds(world(), 0.5);
    EXPECT_EQ(gm.LeftTarget.get(), &behind);

    gm.PauseGame();
    // At x = 20 this unit would win the next search at once, so keeping the old target shows that
    // no search ran during the 120 paused frames.
    GameObject& ahead = node("tank_type1(Clone)");
    ahead.setTag("left");
    ahead.transform().setPosition({20, -1, 0});
    test::stepFrames(world(), 120);
    EXPECT_EQ(gm.LeftTarget.get(), &behind) << "no search while paused";
}

TEST_F(BattleTest, UpdateCurrentPosKeepsXAndYAndDrawsADepth) {
    // A fixed seed makes the 200 draws the same on each run, so the check of the spread cannot
    // fail by chance.
    Random::seed(7);
    GameObject& go = node("soldier_type1(Clone)");
    // The depth starts at 9, outside the permitted -2 to 2, so a call that left it alone would be
    // caught. The other two coordinates must come back bit for bit, hence the exact comparisons.
    go.transform().setPosition({12.25f, -3.5f, 9});
    bool sawNegative = false, sawPositive = false;
    for (int i = 0; i < 200; ++i) {
        GameManager::UpdateCurrentPos(&go);
        const Vec3 p = go.transform().position();
        ASSERT_EQ(p.x, 12.25f);
        ASSERT_EQ(p.y, -3.5f);
        ASSERT_GE(p.z, -2);
        ASSERT_LE(p.z, 2);
        // Asks for draws in both outer quarters of the range. A depth that stayed near zero would
        // meet the limits above and still fail here.
        sawNegative |= p.z < -1;
        sawPositive |= p.z > 1;
    }
    EXPECT_TRUE(sawNegative && sawPositive) << "the depth spreads over the whole range";
}

// ---- Selection and orders ----

TEST_F(BattleTest, SelectingShowsTheMarkerAndHidesTheOldOne) {
    GameManager& gm = start();
    GameObject& a = node("soldier_type1(Clone)");
    // A unit's marker is a child object named "selection" that starts hidden; selecting the unit
    // must switch it on.
    GameObject& markerA = node("selection", &a, false);
    GameObject& b = node("tank_type1(Clone)");
    GameObject& markerB = node("selection", &b, false);
    gm.SelectObject(&a);
    EXPECT_TRUE(markerA.activeSelf());
    EXPECT_EQ(gm.SelectedObject.get(), &a);
    // One call has to do both halves: hide the marker of the old unit and show that of the new
    // one, so that two units are never marked together.
    gm.SelectObject(&b);
    EXPECT_FALSE(markerA.activeSelf());
    EXPECT_TRUE(markerB.activeSelf());
    EXPECT_EQ(gm.SelectedObject.get(), &b);
    gm.ClearSelection();
    EXPECT_FALSE(markerB.activeSelf());
    EXPECT_FALSE(gm.SelectedObject);
}

TEST_F(BattleTest, AUnitWithoutAMarkerIsLoggedAndTheOldSelectionCleared) {
    GameManager& gm = start();
    GameObject& a = node("soldier_type1(Clone)");
    GameObject& marker = node("selection", &a, false);
    GameObject& plain = node("vehicle_type2(Clone)");
    // Gives the unit a child that is not the marker, so having children is not enough: the marker
    // must be found by its name.
    node("HealthBar(Clone)", &plain);
    gm.SelectObject(&a);
    log::Capture cap;
    gm.SelectObject(&plain);
    // The message is matched literally, Turkish letters included, so rewording the log line means
    // changing it here and in the next test.
    EXPECT_TRUE(cap.contains("vehicle_type2(Clone) adlı objenin selection u bulunamadı."));
    EXPECT_FALSE(marker.activeSelf());
    EXPECT_FALSE(gm.SelectedObject);
}

TEST_F(BattleTest, AUnitWithoutAMarkerTappedAgainAndAgainIsLoggedOnce) {
    GameManager& gm = start();
    GameObject& plane = node("aircraft_type1(Clone)");
    GameObject& drone = node("drone_type1(Clone)");
    // The capture spans the whole test and its counts are running totals: the plane's line is
    // counted once after 50 taps and twice after the tap that follows the drone.
    log::Capture cap;
    for (int i = 0; i < 50; ++i) gm.SelectObject(&plane);
    EXPECT_EQ(cap.count("aircraft_type1(Clone) adlı objenin selection u bulunamadı."), 1);
    gm.SelectObject(&drone);
    gm.SelectObject(&plane);
    EXPECT_EQ(cap.count("drone_type1(Clone) adlı objenin selection u bulunamadı."), 1);
    EXPECT_EQ(cap.count("aircraft_type1(Clone) adlı objenin selection u bulunamadı."), 2)
        << "another unit in between: it is a new tap worth a line";
    EXPECT_FALSE(gm.SelectedObject);
}

TEST_F(BattleTest, SelectingWhileThePointerIsOverTheInterfaceChangesNothing) {
    UISystem::install(world());
    // A fixed screen size puts the pointer position used below inside the stretched panel.
    Screen::setSize(1920, 1080);
    GameManager& gm = build();
    GameObject& canvasObject = node("OverlayCanvas");
    canvasObject.AddComponent<Canvas>();
    GameObject& panel = node("Blocker", &canvasObject);
    // The panel is stretched over its canvas and given an image, so that the pointer finds an
    // interface element there.
    rectOf(panel).setStretch();
    panel.AddComponent<Image>();
    world().step(1.0f / 60);
    GameObject& a = node("soldier_type1(Clone)");
    GameObject& marker = node("selection", &a, false);
    // Selected before the pointer is moved. This shows that selection works in this scene and
    // gives the blocked attempt a previous state to preserve.
    gm.SelectObject(&a);
    GameObject& b = node("soldier_type2(Clone)");
    node("selection", &b, false);

    Input::injectPointer(PointerAction::Move, {900, 500});
    world().step(1.0f / 60);
    // Confirms the premise first: if the pointer were not over the interface, the unchanged
    // selection below would say nothing about the block.
    ASSERT_TRUE(EventSystem::current() && EventSystem::current()->IsPointerOverGameObject());
    gm.SelectObject(&b);
    EXPECT_EQ(gm.SelectedObject.get(), &a);
    EXPECT_TRUE(marker.activeSelf());
}

TEST_F(BattleTest, OrdersGoToTheLivingSelectedUnitOnly) {
    GameManager& gm = start();
    gm.MoveOrder();  // nothing selected: nothing happens
    GameObject& a = node("soldier_type1(Clone)");
    node("selection", &a, false);
    auto& unit = a.AddComponent<BattleProbe>();
    gm.SelectObject(&a);
    gm.MoveOrder();
    gm.StopOrder();
    // The log is read before the unit is destroyed, because this reference refers to a component
    // of that unit.
    EXPECT_EQ(unit.got, (std::vector<std::string>{"MoveOrder", "StopOrder"}));
    Destroy(a);
    world().step(1.0f / 60);
    // The selection still names a unit that is gone. Both orders and the clearing must cope with
    // that, and the selection must read as empty afterwards.
    gm.MoveOrder();
    gm.StopOrder();
    gm.ClearSelection();
    EXPECT_FALSE(gm.SelectedObject);
}

TEST_F(BattleTest, SetLayerReachesEveryObjectBelowInactiveOnesToo) {
    // No controller is started, since SetLayer is static. The middle object is inactive and has a
    // child of its own, so a walk that skipped hidden objects would miss both.
    GameObject& root = node("tank_type1(Clone)");
    GameObject& hidden = node("Turret", &root, false);
    GameObject& deep = node("Barrel", &hidden);
    GameManager::SetLayer(&root, "carleft");
    for (GameObject* go : {&root, &hidden, &deep}) EXPECT_EQ(go->layerName(), "carleft") << go->name();
}

TEST_F(BattleTest, AWreckIsNoLongerFoundBySide) {
    GameManager& gm = start();
    GameObject& wreck = node("tank_type3(Clone)");
    wreck.setTag("left");
    // Placed below y = 0, where a left unit can be picked as a target, so that only the changed
    // tag can explain why the search finds nothing.
    wreck.transform().setPosition({5, -1, 0});
    GameObject& part = node("Body", &wreck);
    // Despite its name, the call leaves the object in the world for now: it is untagged, moved
    // with its parts to the ragdoll layer and given a fading component, all of which can be read
    // right away.
    GameManager::DestroyObject(&wreck);
    EXPECT_EQ(wreck.tag(), "Untagged");
    EXPECT_EQ(wreck.layerName(), "ragdoll");
    EXPECT_EQ(part.layerName(), "ragdoll");
    // The component is looked up by its registered name, so the test needs no header for it; a
    // null result would mean that the type is not registered.
    const TypeInfo* fade = TypeRegistry::find("FadeOutDestroy");
    ASSERT_NE(fade, nullptr);
    EXPECT_NE(wreck.GetComponent(*fade), nullptr) << "the wreck fades away";
    EXPECT_EQ(gm.FindClosestTargetLeft({-1, 0}), nullptr);
    EXPECT_TRUE(world().FindGameObjectsWithTag("left").empty());
}

// ---- Battle end and rewards ----

TEST_F(BattleTest, KillsAreCreditedToTheOtherSide) {
    GameManager& gm = start();
    log::Capture cap;
    // The second argument is the side that lost the unit. A right-hand tank therefore raises
    // HeavyArmoredLeft, and a left-hand soldier raises SoldiersRight.
    gm.AddDestroyerUnit("tank_type3(Clone)", "right");
    gm.AddDestroyerUnit("soldier_type1(Clone)", "left");
    gm.AddDestroyerUnit("soldier_type2(Clone)", "Untagged");
    EXPECT_TRUE(cap.contains("soldier_type2(Clone): Destroyed Unit Tag bulunamadı!"));
    gm.GameOver(false);
    EXPECT_EQ(resultText("TextDetails/DetailValues/HeavyArmoredLeft"), "1");
    EXPECT_EQ(resultText("TextDetails/DetailValues/SoldiersRight"), "1");
    EXPECT_EQ(resultText("TextDetails/DetailValues/SoldiersLeft"), "0") << "an unknown tag is not credited";
}

TEST_F(BattleTest, GameOverCountsEveryCategoryAndPaysThePlayersKills) {
    GameManager& gm = start();
    // Counted for the left side these give 3 soldiers, 1 vehicle, 2 light armoured, 1 heavy
    // armoured, 2 aircraft (the helicopter is counted with the plane) and 1 ballistic. The cannon
    // and the drone appear on no line. The category comes from the name's prefix, so the type
    // number does not matter.
    const char* enemyLosses[] = {
        "soldier_type1(Clone)",  "soldier_type9(Clone)",    "soldier_type3(Clone)", "vehicle_type2(Clone)",
        "panzer_type1(Clone)",   "panzer_type5(Clone)",     "tank_type3(Clone)",    "helicopter_type4(Clone)",
        "aircraft_type1(Clone)", "ballistics_type5(Clone)", "cannon_type1(Clone)",  "drone_type1(Clone)"};
    for (const char* n : enemyLosses) gm.AddDestroyerUnit(n, "right");
    // These fill the right-hand column only. The player's own losses must not enter the
    // experience.
    const char* playerLosses[] = {"soldier_type1(Clone)", "tank_type1(Clone)", "tank_type2(Clone)",
                                  "aircraft_type5(Clone)"};
    for (const char* n : playerLosses) gm.AddDestroyerUnit(n, "left");
    gm.GameOver(false);
    // Follows the order of kResultLines: six numbers for the left side, then six for the right.
    const char* expected[] = {"3", "1", "2", "1", "2", "1", "1", "0", "0", "2", "1", "0"};
    for (size_t i = 0; i < 12; ++i) {
        EXPECT_EQ(resultText(std::string("TextDetails/DetailValues/") + kResultLines[i]), expected[i])
            << kResultLines[i];
    }
    // 3 × 100 + 250 + 2 × 350 + 500 + 900; aircraft, cannons and drones pay nothing.
    EXPECT_EQ(resultText("TextDetails/EarnedExpText/EarnedExpTextVal"), "2650");
    EXPECT_EQ(resultText("ButtonDoubleExp/TextInfo"), "+2650 EXP");
    EXPECT_EQ(gm.TotalExp, 2650);
    EXPECT_EQ(resultText("TextHeader"), "DEFEAT") << "a defeat still pays the kills";
    EXPECT_EQ(result->find("TextHeader")->GetComponent<Text>()->color, (Color{1, 0, 0, 1}));
    // Experience was earned, so the level bar must not be told to show zero.
    EXPECT_TRUE(levelBarProbe->got.empty());
}

TEST_F(BattleTest, GameOverShowsTheResultAndHidesTheBattleControls) {
    // The underscore shows two uses of one setting: the caption becomes "UNITED KINGDOM" while the
    // sprite is still found under the stored spelling.
    SettingsStore::SetString("PlayerFlag", "United_Kingdom");
    GameManager& gm = start();
    // Created after the controller has started, so it can only be found if the lookup happens when
    // the battle ends.
    GameObject& tutorial = node("TextTutorial");
    music->got.clear();
    gm.GameOver(true);
    EXPECT_TRUE(gm.gameOver);
    EXPECT_TRUE(result->activeSelf());
    EXPECT_TRUE(dark->activeSelf());
    EXPECT_FALSE(slots->activeSelf());
    EXPECT_FALSE(tutorial.activeSelf());
    EXPECT_EQ(music->got, std::vector<std::string>{"FadeIn"});
    EXPECT_EQ(resultText("TextHeader"), "VICTORY");
    EXPECT_EQ(result->find("TextHeader")->GetComponent<Text>()->color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(resultText("TextDetails/TextCountryLeft"), "UNITED KINGDOM");
    EXPECT_EQ(resultText("TextDetails/TextCountryRight"), "ENEMY");
    const Image* left = result->find("TextGroups/ImgCountryLeft")->GetComponent<Image>();
    const Image* right = result->find("TextGroups/ImgCountryRight")->GetComponent<Image>();
    ASSERT_TRUE(left->sprite && right->sprite);
    EXPECT_EQ(left->sprite->name, "United_Kingdom");
    EXPECT_EQ(right->sprite->name, "EmptyFlag");
    for (const char* line : kResultLines) {
        EXPECT_EQ(resultText(std::string("TextDetails/DetailValues/") + line), "0") << line;
    }
    EXPECT_EQ(resultText("ButtonDoubleExp/TextInfo"), "+0 EXP");
    // A victory without any kills earns 0, and this is the case in which the bar is sent
    // ZeroPoint.
    EXPECT_EQ(levelBarProbe->got, std::vector<std::string>{"ZeroPoint"});
}

// The stored flag and player name, and the caption expected for the player's side.
struct CaptionCase {
    const char* flag;
    const char* name;
    const char* left;
};

// Adds a parameter to the battle fixture, so that each row runs as a test of its own with a new
// world and needs no fresh().
class ResultCaptionTest : public BattleTest, public ::testing::WithParamInterface<CaptionCase> {};

TEST_P(ResultCaptionTest, APlayerWithoutACountryIsNamedOnTheResultNotEmptyFlag) {
    SettingsStore::SetString("PlayerFlag", GetParam().flag);
    SettingsStore::SetString("PlayerName", GetParam().name);
    GameManager& gm = start();
    gm.GameOver(false);
    EXPECT_EQ(resultText("TextDetails/TextCountryLeft"), GetParam().left);
    EXPECT_EQ(resultText("TextDetails/TextCountryRight"), "ENEMY");
}

// Both "EmptyFlag" and an empty string count as no country, and then the player's name is shown in
// capitals, or YOU if that is empty too. A real country takes precedence over the name.
INSTANTIATE_TEST_SUITE_P(Players, ResultCaptionTest,
                         ::testing::Values(CaptionCase{"EmptyFlag", "Vale", "VALE"},
                                           CaptionCase{"EmptyFlag", "", "YOU"},
                                           CaptionCase{"", "Player1234", "PLAYER1234"},
                                           CaptionCase{"Saudi_Arabia", "Vale", "SAUDI ARABIA"}));

TEST_F(BattleTest, TheFirstBattlesHintsGoWhenTheResultShows) {
    GameManager& gm = start();
    GameObject& canvas = node("Canvas");
    GameObject& header = node("PanelHeader", &canvas);
    GameObject& second = node("TutorialObject2", &header);
    GameObject& fifth = node("TutorialObject5", &header);
    // Shares its parent with the hints and must keep its own active flag, so the hints have to be
    // picked out by name.
    GameObject& other = node("Power", &header);
    gm.GameOver(true);
    EXPECT_FALSE(second.activeSelf());
    EXPECT_FALSE(fifth.activeSelf());
    EXPECT_TRUE(other.activeSelf()) << "only the hints";
}

TEST_F(BattleTest, OnlyTheFirstGameOverCounts) {
    // The panel only shows the end: a scene without one must not end the battle twice either.
    for (const bool withPanel : {true, false}) {
        SCOPED_TRACE(withPanel ? "with the result panel" : "without a result panel");
        fresh();
        SettingsStore::SetInt("ActiveLevel", 7);
        SettingsStore::SetInt("LastLevel", 7);
        GameManager& gm = start();
        // Removed only after the start, so both rounds begin alike and differ just in what
        // GameOver finds.
        if (!withPanel) gm.panelGameOver = nullptr;
        gm.AddDestroyerUnit("tank_type1(Clone)", "right");
        gm.GameOver(true);
        // This kill comes after the end and must not be paid: the total below stays at 500, the
        // worth of one tank.
        gm.AddDestroyerUnit("tank_type1(Clone)", "right");
        music->got.clear();
        // Both outcomes are tried again, because a second defeat could rewrite the header and a
        // second victory could advance the levels to 9.
        gm.GameOver(false);
        gm.GameOver(true);
        if (withPanel) {
            EXPECT_EQ(resultText("TextHeader"), "VICTORY");
            EXPECT_EQ(resultText("TextDetails/DetailValues/HeavyArmoredLeft"), "1");
        }
        EXPECT_EQ(gm.TotalExp, 500);
        EXPECT_EQ(SettingsStore::GetInt("ActiveLevel"), 8);
        EXPECT_EQ(SettingsStore::GetInt("LastLevel"), 8);
        EXPECT_TRUE(music->got.empty());
    }
}

TEST_F(BattleTest, TheResultShowsTheBattleTime) {
    GameManager& gm = start();
    // Long frames of real time at game speed 1.3, up to 187.9 s of game time.
    world().clock().maximumDeltaTime = 1;
    while (gm.battleTime() < 187.9f - 1.3f) world().step(1);
    // The loop stops less than one step, 1.3 seconds of game time, before the goal. step() takes
    // real seconds, so what remains is divided by the game speed.
    world().step((187.9f - gm.battleTime()) / 1.3f);
    ASSERT_NEAR(gm.battleTime(), 187.9, 0.01);
    gm.GameOver(true);
    // 187.9 seconds are 3 minutes and 7.9 seconds, and the fraction is dropped, not rounded up to
    // 8.
    EXPECT_EQ(resultText("TextTime"), "3:07");
}

TEST(BattleTime, MinutesAndTwoDigitSeconds) {
    // Seconds are cut off, so 59.99 is still 0:59. Minutes are not split into hours: 3605.5
    // seconds give 60 minutes and 5 seconds.
    const std::pair<float, const char*> cases[] = {{0, "0:00"},  {7.99f, "0:07"},  {59.99f, "0:59"},
                                                   {60, "1:00"}, {187.9f, "3:07"}, {3605.5f, "60:05"}};
    for (auto [seconds, text] : cases) EXPECT_EQ(GameManager::FormatBattleTime(seconds), text) << seconds;
}

// Every country of the list, as the result panel shows it. The expected capitals are spelled out
// here for each letter beyond ASCII the list uses, so a new one must be added by hand.
TEST(CountryCaption, EveryCountryInCapitalsWithSpaces) {
    const std::map<std::string, std::string> capitals = {{"é", "É"}, {"í", "Í"}, {"ô", "Ô"}};
    // Works out the caption independently of the code under test, walking through the name as
    // UTF-8 bytes.
    const auto expected = [&](const std::string& name) {
        std::string out;
        for (size_t i = 0; i < name.size();) {
            // Unsigned, so that bytes above 0x7F compare as large values and toupper() is never
            // handed a negative number, which would be undefined.
            const auto b = static_cast<unsigned char>(name[i]);
            if (b < 0x80) {
                out += name[i] == '_' ? ' ' : char(std::toupper(b));
                ++i;
                continue;
            }
            // The accented letters in the table take two bytes in UTF-8, so a pair is looked up
            // and the index then moves on by two.
            const auto it = capitals.find(name.substr(i, 2));
            if (it == capitals.end()) {
                // A non-fatal failure followed by a return, since the fatal gtest macros cannot be
                // used in a function that returns a value. Stopping also avoids going on from the
                // middle of a character.
                ADD_FAILURE() << name << ": a letter the test does not know yet at byte " << i;
                return std::string();
            }
            out += it->second;
            i += 2;
        }
        return out;
    };
    const std::vector<std::string> countries = GameSettings::GetCountryList();
    // Pins the length of the list, so that a list which came back empty or short cannot pass the
    // loop for lack of rows. Adding a country means raising this number.
    ASSERT_EQ(countries.size(), 225u);
    for (const std::string& name : countries)
        EXPECT_EQ(GameManager::CountryCaption(name), expected(name)) << name;
    // Spelled out in full, so these captions do not depend on the helper above. They also cover an
    // apostrophe, which must pass unchanged.
    EXPECT_EQ(GameManager::CountryCaption("Côte_d'Ivoire"), "CÔTE D'IVOIRE");
    EXPECT_EQ(GameManager::CountryCaption("Sao_Tomé_and_Príncipe"), "SAO TOMÉ AND PRÍNCIPE");
    EXPECT_EQ(GameManager::CountryCaption("EmptyFlag"), "") << "the flag of no country names none";
}

// The stored levels before the battle, its outcome, and the stored values expected afterwards.
// newItem is the NewItem mark, which is 0 if nothing was written.
struct LevelCase {
    int active, last;
    bool victory;
    int activeAfter, lastAfter, newItem;
};

TEST_F(BattleTest, AVictoryMovesTheCampaignOn) {
    // In a victory the active level rises by one up to a ceiling of 201, and the last level
    // follows only if the two were equal before. That is why 12/30 leaves 30 alone while 12/12
    // gives 13/13. The troop mark depends on the level reached, not the one just won: winning 4
    // reaches 5 and sets it.
    const LevelCase cases[] = {
        {12, 12, true, 13, 13, 0},      // the newest level won: both move on
        {4, 4, true, 5, 5, 1},          // and level 5 brings a new troop
        {200, 200, true, 201, 201, 0},  // free mode is the end of the road
        {201, 201, true, 201, 201, 0},  // and stays there
        {12, 30, true, 13, 30, 0},      // a replay moves only the active level
        {200, 230, true, 201, 230, 0},  // capped as well
        {31, 30, true, 31, 30, 0},      // a level beyond the last changes nothing
        {7, 7, false, 7, 7, 0},         // a defeat writes nothing
        // A store edited by hand: the largest level must not overflow into a negative one.
        {INT32_MAX, INT32_MAX, true, 201, 201, 0},
        {INT32_MAX - 1, INT32_MAX, true, 201, INT32_MAX, 0},
    };
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.active) + "/" + std::to_string(c.last) +
                     (c.victory ? " won" : " lost"));
        fresh();
        SettingsStore::SetInt("ActiveLevel", c.active);
        SettingsStore::SetInt("LastLevel", c.last);
        start().GameOver(c.victory);
        EXPECT_EQ(SettingsStore::GetInt("ActiveLevel"), c.activeAfter);
        EXPECT_EQ(SettingsStore::GetInt("LastLevel"), c.lastAfter);
        EXPECT_EQ(SettingsStore::GetInt("NewItem"), c.newItem);
    }
}

TEST_F(BattleTest, NewTroopsComeAtTheListedLevelsUntilLevel100) {
    const std::pair<int, int> cases[] = {{5, 1},   {6, 0},   {8, 1}, {99, 1},
                                         {100, 1}, {101, 0}, {1, 0}, {201, 0}};
    for (auto [level, mark] : cases) {
        // Each level gets an empty store, because the mark of one row, and above all the finishing
        // mark of level 100, would change the rows after it.
        SettingsStore::openInMemory();
        GameManager::SetNewItem(level);
        EXPECT_EQ(SettingsStore::GetInt("NewItem"), mark) << level;
        // Level 100 sets two keys: the ordinary mark for its own troop and FinishNewItem, which
        // ends the marking for good.
        EXPECT_EQ(SettingsStore::GetInt("FinishNewItem"), level == 100 ? 1 : 0) << level;
    }
    SettingsStore::openInMemory();
    GameManager::SetNewItem(100);
    // The mark left by level 100 is cleared by hand. Level 5 normally sets it, so finding it still
    // 0 shows that the finishing key blocked it.
    SettingsStore::SetInt("NewItem", 0);
    GameManager::SetNewItem(5);
    EXPECT_EQ(SettingsStore::GetInt("NewItem"), 0) << "after level 100 no troop is marked again";
}

TEST_F(BattleTest, ExpTextsShowRankAndProgress) {
    struct Case {
        int rank, exp;
        const char* rankText;
        const char* insignia;
    };
    // The text shows the stored rank as it is, while the picture is kept between rank1 and rank10:
    // rank 14 borrows the tenth insignia and rank 0 the first.
    const Case cases[] = {{3, 1200, "Rank 3", "rank3"},
                          {10, 0, "Rank 10", "rank10"},
                          {14, 500, "Rank 14", "rank10"},
                          {0, 40, "Rank 0", "rank1"}};
    // One controller serves all rows, because SetExpTexts() reads the stored rank and experience
    // anew on each call.
    GameManager& gm = start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rankText);
        SettingsStore::SetInt("PlayerRank", c.rank);
        SettingsStore::SetInt("PlayerExp", c.exp);
        gm.TotalExp = 350;
        gm.SetExpTexts();
        // Read after the row's values are stored, so that the expected text and the controller
        // work from the same settings.
        const int maxExp = GameSettings::GetMaxExp();
        EXPECT_EQ(gm.RankText->text, c.rankText);
        EXPECT_EQ(gm.ExpBarText->text, std::to_string(c.exp) + " / " + std::to_string(maxExp));
        EXPECT_EQ(gm.EarnedExpTextVal->text, "350");
        // The bar holds the fraction of the experience needed. If the maximum is not above zero,
        // an empty bar is expected instead of a division by zero.
        EXPECT_FLOAT_EQ(gm.ExpBar->fillAmount(), maxExp > 0 ? float(c.exp) / float(maxExp) : 0);
        ASSERT_TRUE(gm.RankImage->sprite);
        EXPECT_EQ(gm.RankImage->sprite->name, c.insignia);
    }
    EXPECT_TRUE(levelBarProbe->got.empty()) << "experience was earned";
}

// ---- Sound and camera toggles ----

TEST_F(BattleTest, StoredTogglesAreAppliedAtTheStart) {
    // Goes through all four combinations, so a toggle that influenced the other one would be
    // noticed.
    for (int muted = 0; muted <= 1; ++muted) {
        for (int cameraOffKey = 0; cameraOffKey <= 1; ++cameraOffKey) {
            SCOPED_TRACE(std::to_string(muted) + std::to_string(cameraOffKey));
            fresh();
            SettingsStore::SetInt("SoundOff", muted);
            SettingsStore::SetInt("CameraOff", cameraOffKey);
            start();
            // Each pair shows exactly one button, the one that names the present state: the "on"
            // button is visible while the key holds 0.
            EXPECT_EQ(soundOn->activeSelf(), !muted);
            EXPECT_EQ(soundOff->activeSelf(), bool(muted));
            EXPECT_EQ(AudioListener::volume(), muted ? 0.0f : 1.0f);
            EXPECT_EQ(cameraOn->activeSelf(), !cameraOffKey);
            EXPECT_EQ(cameraOff->activeSelf(), bool(cameraOffKey));
        }
    }
}

TEST_F(BattleTest, TogglesFlipTheirButtonsAndTheStoredKeys) {
    GameManager& gm = start();
    // The methods are named after the button that is pressed, not the result, so SoundOn() stores
    // SoundOff = 1. CameraOn() and CameraOff() below follow the same pattern.
    gm.SoundOn();  // the "sound is on" button mutes
    EXPECT_EQ(SettingsStore::GetInt("SoundOff"), 1);
    EXPECT_EQ(AudioListener::volume(), 0);
    EXPECT_FALSE(soundOn->activeSelf());
    EXPECT_TRUE(soundOff->activeSelf());
    gm.SoundOff();
    EXPECT_EQ(SettingsStore::GetInt("SoundOff"), 0);
    EXPECT_EQ(AudioListener::volume(), 1);
    EXPECT_TRUE(soundOn->activeSelf());
    EXPECT_FALSE(soundOff->activeSelf());
    gm.CameraOn();
    EXPECT_EQ(SettingsStore::GetInt("CameraOff"), 1);
    EXPECT_FALSE(cameraOn->activeSelf());
    EXPECT_TRUE(cameraOff->activeSelf());
    gm.CameraOff();
    EXPECT_EQ(SettingsStore::GetInt("CameraOff"), 0);
    EXPECT_TRUE(cameraOn->activeSelf());
    EXPECT_FALSE(cameraOff->activeSelf());
}

TEST_F(BattleTest, RadioSoundsPickEachOfTheirThreeClipsAboutEquallyOften) {
    // Opened before the scene is built, since the calls are read from its recorder; it is shut
    // down again at the end of the test.
    Audio::openHeadless();
    GameObject& radio = node("AudioSource");
    radio.setTag("AudioSource");
    auto& source = radio.AddComponent<AudioSource>();
    // Keeps the source from playing by itself, so that the record holds only sounds the two
    // methods asked for.
    source.playOnAwake = false;
    GameManager& gm = start();
    // Seeded after the first frame, so that random numbers drawn during the start do not shift the
    // sequence of clips.
    Random::seed(11);
    struct Case {
        void (GameManager::*op)();
        // A volume of 2 is intended for one clip: the call must reach the backend with that value
        // and not be limited to 1.
        std::map<std::string, float> volumes;  // clip → volume it plays at
    };
    const Case cases[] = {
        {&GameManager::RunSound,
         {{"Sounds/RadioSounds/radiosound5", 2},
          {"Sounds/RadioSounds/radiosound6", 1},
          {"Sounds/RadioSounds/radiosound7", 0.5f}}},
        {&GameManager::CreateButtonSound,
         {{"Sounds/AllSounds/radio1", 1}, {"Sounds/AllSounds/radio2", 1}, {"Sounds/AllSounds/radio3", 1}}},
    };
    for (const Case& c : cases) {
        // Without this the second row would meet the clips of the first, which its table does not
        // list.
        Audio::recorder()->clearCalls();
        for (int i = 0; i < 600; ++i) (gm.*c.op)();
        std::map<std::string, int> counts;
        for (const AudioCall& call : Audio::recorder()->plays()) {
            // Checked before at() is used below, which would throw for a clip that is not in the
            // table.
            ASSERT_TRUE(c.volumes.count(call.clip)) << call.clip;
            EXPECT_FLOAT_EQ(call.volume, c.volumes.at(call.clip)) << call.clip;
            ++counts[call.clip];
        }
        // All three clips must occur; a clip that was never chosen would have no entry and would
        // escape the limits below.
        ASSERT_EQ(counts.size(), 3u);
        for (const auto& [clip, n] : counts) {
            // 600 draws over three clips average 200 each, with a standard deviation of about
            // 11.5, so the margin of 50 is more than four deviations wide and still exposes a clip
            // that is clearly favoured.
            EXPECT_GT(n, 150) << clip;
            EXPECT_LT(n, 250) << clip;
        }
    }
    Audio::shutdown();
}

}  // namespace
}  // namespace tv
