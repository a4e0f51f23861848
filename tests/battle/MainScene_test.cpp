// The battle scene as data: loaded headless, pressed with the pointer and the back key.
#include "battle/GameManager.h"
#include "combat/BaseScript.h"

#include "platform/assets/Assets.h"
#include "platform/assets/SceneFiles.h"
#include "platform/audio/Audio.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "power/FillButtonScript.h"
#include "power/PowerScript.h"
#include "production/CreateManagerScript.h"
#include "settings/GameSettings.h"
#include "support/ShippedScenes.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tv {
namespace {

// Runs the battle scene in a world of its own and judges it by its state: object references, panel
// visibility, power count, time scale and stored settings. A test first writes the settings it
// needs, then calls load(), because the scene reads them as it starts. After that, input is
// injected as pointer or key events and takes effect only when the world is stepped, so the
// helpers pair each event with frames. GameManager, PowerScript and CreateManagerScript are
// reached through their static instances, which are expected to be set once load() returns.
class MainSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        SettingsStore::openInMemory();
        // A fatal failure here makes gtest skip the test body, so no test runs on a world whose
        // scenes did not open.
        ASSERT_TRUE(test::openShippedScenes(world, scenes));
    }
    void TearDown() override { test::closeShippedScenes(); }

    // Loads the scene and steps one frame so that its start code has run before a test looks at
    // it. The checks are EXPECT because gtest's ASSERT macros return without a value and cannot be
    // used in a function that returns a reference.
    GameManager& load() {
        EXPECT_TRUE(world.loadSceneNow("MainScene"));
        world.step(1.0f / 60);
        GameManager* gm = GameManager::instance.get();
        EXPECT_NE(gm, nullptr);
        return *gm;
    }

    // Throws on a wrong path, since a reference cannot stand for a missing object; gtest reports
    // the exception as a failure of that test with the path in its message.
    GameObject& at(const std::string& path) {
        GameObject* go = world.Find(path);
        if (!go) throw std::runtime_error("no object " + path);
        return *go;
    }

    // A press and release of the pointer in the middle of an interface element.
    void click(GameObject& go) {
        world.step(1.0f / 60);  // lays out what was just shown
        const Vec2 p = rectOf(go).screenRect().center();
        // The press and the release fall in separate frames, so the interface sees the button held
        // before it is let go. With the layout frame, a click takes three steps of 1/60 s, about
        // 0.05 s.
        Input::injectPointer(PointerAction::Move, p);
        Input::injectPointer(PointerAction::Down, p);
        world.step(1.0f / 60);
        Input::injectPointer(PointerAction::Up, p);
        world.step(1.0f / 60);
    }

    // The key is released in a frame of its own, so that a second call counts as a new press and
    // not as the same key still held.
    void pressBack() {
        Input::injectKey(Key::Escape, true);
        world.step(1.0f / 60);
        Input::injectKey(Key::Escape, false);
        world.step(1.0f / 60);
    }

    // gtest builds a new fixture for each test, so objects made in one test's world do not reach
    // the next.
    World world;
    SceneFiles scenes;
};

TEST_F(MainSceneTest, EverythingTheControllerNeedsIsInTheScene) {
    GameManager& gm = load();
    EXPECT_TRUE(gm.panelGameOver && gm.panelPause && gm.Slots && gm.VSObject && gm.ImgBgDark);
    EXPECT_TRUE(gm.SoundOnButton && gm.SoundOffButton && gm.CameraOnButton && gm.CameraOffButton);
    EXPECT_TRUE(gm.RankText && gm.RankImage && gm.EarnedExpTextVal && gm.ExpBarText && gm.ExpBar);
    EXPECT_TRUE(gm.LevelBarObject && gm.textMissionValue && gm.mapNo && gm.groundNo && gm.CloseCamButton);
    // Order matters: index i must hold the object named "Slot" plus i + 1, so slots[0] is Slot1
    // and slots[9] is Slot10. Two references swapped in the scene would fail the name check below.
    const Ref<Button> slots[] = {gm.ButtonSlot1, gm.ButtonSlot2, gm.ButtonSlot3, gm.ButtonSlot4,
                                 gm.ButtonSlot5, gm.ButtonSlot6, gm.ButtonSlot7, gm.ButtonSlot8,
                                 gm.ButtonSlot9, gm.ButtonSlot10};
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i + 1);
        // Fatal, because the following lines dereference the slot.
        ASSERT_TRUE(slots[i]);
        EXPECT_EQ(slots[i]->gameObject().name(), "Slot" + std::to_string(i + 1));
        EXPECT_NE(slots[i]->gameObject().GetComponent<FillButtonScript>(), nullptr);
        EXPECT_NE(slots[i]->gameObject().GetComponent<Image>(), nullptr);
        ASSERT_NE(slots[i]->gameObject().find("ImageSquare"), nullptr);
    }
    // Paths relative to the result panel. They are looked up while the panel is still hidden, as
    // the last check of this test confirms.
    const char* texts[] = {"TextHeader",
                           "TextTime",
                           "TextDetails/EarnedExpText/EarnedExpTextVal",
                           "TextDetails/TextCountryLeft",
                           "TextDetails/TextCountryRight",
                           "ButtonDoubleExp/TextInfo"};
    for (const char* path : texts) {
        GameObject* go = gm.panelGameOver->find(path);
        EXPECT_TRUE(go && go->GetComponent<Text>()) << path;
    }
    for (const char* side : {"Left", "Right"}) {
        // Six kinds on two sides give twelve texts, named kind then side, such as "SoldiersLeft".
        for (const char* kind :
             {"Soldiers", "Vehicles", "LightArmored", "HeavyArmored", "Aircrafts", "Ballistics"}) {
            GameObject* go = gm.panelGameOver->find(std::string("TextDetails/DetailValues/") + kind + side);
            EXPECT_TRUE(go && go->GetComponent<Text>()) << kind << side;
        }
        GameObject* flag = gm.panelGameOver->find(std::string("TextGroups/ImgCountry") + side);
        EXPECT_TRUE(flag && flag->GetComponent<Image>()) << side;
        ASSERT_NE(gm.VSObject->find(std::string("ImageFlag") + side), nullptr);
    }
    for (const char* tag : {"MainCamera", "MainAudio", "AudioSource", "SoundManager", "CreateManager"}) {
        EXPECT_NE(world.FindWithTag(tag), nullptr) << tag;
    }
    EXPECT_NE(PowerScript::instance.get(), nullptr);
    EXPECT_NE(CreateManagerScript::instance.get(), nullptr);
    EXPECT_NE(PowerScript::instance->disableImage.get(), nullptr) << "the low-power indicator";
    // 1.3 is the time scale of a running battle; the tests below expect it again after a pause.
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.3f);
    EXPECT_FALSE(gm.panelPause->activeSelf());
    EXPECT_FALSE(gm.panelGameOver->activeSelf());
}

TEST_F(MainSceneTest, ThePauseButtonAndTheBackKeyPauseAndResume) {
    GameManager& gm = load();
    click(at("Canvas/ButtonPause"));
    EXPECT_TRUE(gm.panelPause->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0);
    // This click is made at time scale 0, so it also shows that the interface still answers while
    // the battle stands still.
    click(at("Canvas/PanelPause/Window/ButtonContinue"));
    EXPECT_FALSE(gm.panelPause->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.3f);
    // The same key does both jobs: the first press opens the pause panel, the second closes it and
    // restores the time scale.
    pressBack();
    EXPECT_TRUE(gm.panelPause->activeSelf());
    pressBack();
    EXPECT_FALSE(gm.panelPause->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.3f);
}

TEST_F(MainSceneTest, APressedSlotCoolsDownAndPaysForItsUnit) {
    // Only slots 1 and 2 are given units; slot 3 stays unset and serves as the empty slot below.
    SettingsStore::SetString("Slot1", "Soldier_Type1");
    SettingsStore::SetString("Slot2", "Tank_Type3");
    GameManager& gm = load();
    GameObject& slot1 = gm.ButtonSlot1->gameObject();
    GameObject& slot3 = gm.ButtonSlot3->gameObject();
    click(slot1);
    EXPECT_LT(slot1.GetComponent<Image>()->fillAmount(), 1) << "the slot cools down";
    EXPECT_FLOAT_EQ(PowerScript::instance->leftCount, 80);
    // This click follows at once, only about 0.05 s later, so the slot is still cooling. The count
    // staying at 80 shows that nothing was paid twice.
    click(slot1);
    EXPECT_FLOAT_EQ(PowerScript::instance->leftCount, 80) << "a cooling slot takes no second press";
    click(slot3);  // empty
    EXPECT_FLOAT_EQ(PowerScript::instance->leftCount, 80);
    // A full fill means no cooldown was started: an empty slot neither costs power nor cools.
    EXPECT_FLOAT_EQ(slot3.GetComponent<Image>()->fillAmount(), 1);
}

TEST_F(MainSceneTest, TheRehearsalEndsTheBattleAndTheBackKeyThenDoesNothing) {
    SettingsStore::SetString("DevRehearsal", "victory");
    // Winning level 4 for real would move both levels on and mark level 5's new troop.
    SettingsStore::SetInt("ActiveLevel", 4);
    SettingsStore::SetInt("LastLevel", 4);
    GameManager& gm = load();
    // The key is gone after loading, so the next battle would not be a rehearsal too.
    EXPECT_FALSE(SettingsStore::HasKey("DevRehearsal")) << "the request is used up at once";
    // The battle must have ended by itself within these 1.1 seconds; no input is given.
    test::stepSeconds(world, 1.1);
    ASSERT_TRUE(gm.gameOver);
    EXPECT_TRUE(gm.panelGameOver->activeSelf());
    EXPECT_FALSE(gm.Slots->activeSelf());
    EXPECT_EQ(gm.panelGameOver->find("TextHeader")->GetComponent<Text>()->text, "VICTORY");
    EXPECT_EQ(SettingsStore::GetInt("ActiveLevel"), 4) << "a rehearsal leaves the campaign as it was";
    EXPECT_EQ(SettingsStore::GetInt("LastLevel"), 4);
    EXPECT_FALSE(SettingsStore::HasKey("NewItem"));
    // With the battle over, the back key must neither open the pause panel over the result nor
    // stop time.
    pressBack();
    EXPECT_FALSE(gm.panelPause->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.3f);
}

}  // namespace
}  // namespace tv

namespace tv {
namespace {

// The map paints the flags from the countries the controller reads at the start, so the
// controller must start first.
TEST_F(MainSceneTest, TheFlagsShowTheStoredCountries) {
    SettingsStore::SetString("PlayerFlag", "Germany");
    load();
    std::vector<std::string> pictures;
    for (GameObject* flag : world.FindGameObjectsWithTag("flag"))
        pictures.push_back(BaseScript::FlagPictureName(flag));
    // Guards front() against an empty list and makes sure the loop below has at least one other
    // flag to check.
    ASSERT_GE(pictures.size(), 2u);
    EXPECT_EQ(pictures.front(), "Germany") << "the player's home base";
    // Only the player's country was stored, so the remaining flags must show the nameless one.
    for (size_t i = 1; i < pictures.size(); ++i) EXPECT_EQ(pictures[i], "EmptyFlag") << i;
}

// The map and ground fields are for whoever tests the game: shown in test mode, never to a player.
TEST_F(MainSceneTest, TheDeveloperFieldsShowOnlyInTestModeAndSaveTheMap) {
    for (const bool testMode : {false, true}) {
        SCOPED_TRACE(testMode);
        // Set before load(), so the scene starts in the mode under test. The flag is static and
        // outlives the fixture, which is why it is put back to false at the end.
        GameSettings::TestMode = testMode;
        // The second pass runs in the same fixture, so it needs a fresh store of its own.
        SettingsStore::openInMemory();
        load();
        world.step(1.0f / 60);
        GameObject* tools = world.Find("Canvas")->find("DevTools");
        ASSERT_NE(tools, nullptr);
        // Checks the whole chain of parents, not just the object's own switch, since a hidden
        // parent would hide the fields as well.
        EXPECT_EQ(tools->activeInHierarchy(), testMode);
        if (testMode) {
            // The two fields get different numbers, so a save that mixed up map and ground would
            // be caught. The text "3" must come back as the integer 3.
            at("Canvas/DevTools/InputMapNo").GetComponent<InputField>()->setText("3");
            at("Canvas/DevTools/InputGroundNo").GetComponent<InputField>()->setText("2");
            click(at("Canvas/DevTools/ButtonSaveMap"));
            EXPECT_EQ(SettingsStore::GetInt("MapNo"), 3);
            EXPECT_EQ(SettingsStore::GetInt("GroundNo"), 2);
        }
    }
    GameSettings::TestMode = false;
}

}  // namespace
}  // namespace tv
