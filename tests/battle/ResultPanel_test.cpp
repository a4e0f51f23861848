// The battle scene's result and pause panels as data: the claim, the double reward, continue,
// the leave buttons and the developer map entry.
#include "battle/GameManager.h"
#include "progression/ExpBarScript.h"
#include "settings/GameSettings.h"

#include "platform/assets/Assets.h"
#include "platform/assets/SceneFiles.h"
#include "platform/audio/Audio.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "support/ShippedScenes.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

namespace tv {
namespace {

// The game's scene files, less those a case pretends are not built yet, plus empty stand-ins.
class SomeScenes final : public SceneLoader {
public:
    // A name in missing wins over the same name in standIns, so a scene listed in both does not
    // exist. The transparent std::less<> lets contains take a string_view without building a
    // string first.
    std::set<std::string, std::less<>> missing, standIns;
    std::vector<std::string> loaded;
    bool exists(std::string_view name) override {
        return !missing.contains(name) && (standIns.contains(name) || files.exists(name));
    }
    bool load(World& world, std::string_view name) override {
        loaded.emplace_back(name);
        return standIns.contains(name) || files.load(world, name);
    }
    SceneFiles files;
};

class ResultPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The store is opened before the scenes and the player settings, so the case starts from
        // an empty store in memory.
        SettingsStore::openInMemory();
        ASSERT_TRUE(test::openShippedScenes(world, scenes));
        GameSettings::GetPlayerSettings();
    }
    void TearDown() override { test::closeShippedScenes(); }

    // The battle, ended by the developer's rehearsal (1400 experience for the player's kills).
    GameManager& ended(const char* how = "victory") {
        // The rehearsal has to be in the store before MainScene loads, because the battle then
        // ends by itself within the 1.2 s stepped below.
        SettingsStore::SetString("DevRehearsal", how);
        EXPECT_TRUE(world.loadSceneNow("MainScene"));
        test::stepSeconds(world, 1.2);
        GameManager* gm = GameManager::instance.get();
        // An exception ends the case here, since gtest's ASSERT macros cannot be used in a
        // function that returns a value.
        if (!gm || !gm->gameOver) throw std::runtime_error("the battle did not end");
        return *gm;
    }

    // Throws instead of returning null, so callers can use the object at once. Cases that expect a
    // button to be absent ask world.Find directly.
    GameObject& at(const std::string& path) {
        GameObject* go = world.Find(path);
        if (!go) throw std::runtime_error("no shown object " + path);
        return *go;
    }

    // The first step settles the layout before the centre is read. Press and release then fall in
    // separate frames at the same point, so the UI sees a whole click.
    void click(GameObject& go) {
        world.step(1.0f / 60);
        const Vec2 p = rectOf(go).screenRect().center();
        Input::injectPointer(PointerAction::Move, p);
        Input::injectPointer(PointerAction::Down, p);
        world.step(1.0f / 60);
        Input::injectPointer(PointerAction::Up, p);
        world.step(1.0f / 60);
    }

    std::string text(const std::string& path) { return at(path).GetComponent<Text>()->text; }

    World world;
    SomeScenes scenes;
};

constexpr const char* kPanel = "Canvas/PanelGameOver/";

TEST_F(ResultPanelTest, TheClaimCreditsTheShownExperienceAndContinueKeepsIt) {
    GameManager& gm = ended();
    ASSERT_FLOAT_EQ(gm.TotalExp, 1400);
    EXPECT_EQ(text(std::string(kPanel) + "ButtonDoubleExp/TextInfo"), "+1400 EXP");
    EXPECT_EQ(text(std::string(kPanel) + "LevelBar/ExpBarText"), "0 / 1800");
    EXPECT_EQ(world.Find(std::string(kPanel) + "ButtonNext"), nullptr) << "continue waits for the claim";
    click(at(std::string(kPanel) + "ButtonClaim"));
    // The bar gets 2.2 s to count up from 0 to 1400 before its text is read.
    test::stepSeconds(world, 2.2);
    EXPECT_EQ(text(std::string(kPanel) + "LevelBar/ExpBarText"), "1400 / 1800");
    EXPECT_EQ(world.Find(std::string(kPanel) + "ButtonClaim"), nullptr);
    click(at(std::string(kPanel) + "ButtonNext"));
    // Read straight after the click, while the fade is still up; the scene change is checked 1.5 s
    // later.
    EXPECT_EQ(SettingsStore::GetInt("PlayerExp"), 1400);
    EXPECT_TRUE(world.Find("Canvas/ImgFadeOut"));
    test::stepSeconds(world, 1.5);
    EXPECT_EQ(world.activeSceneName(), "MissionsScene");
}

TEST_F(ResultPanelTest, TheDoubleRewardButtonDoublesTheBattlesExperience) {
    ended();
    click(at(std::string(kPanel) + "ButtonDoubleExp"));
    EXPECT_EQ(world.Find(std::string(kPanel) + "ButtonDoubleExp"), nullptr) << "taken once";
    click(at(std::string(kPanel) + "ButtonClaim"));
    // Doubled experience fills the bar past a rank, so this wait is longer than the one for a
    // plain claim.
    test::stepSeconds(world, 8);
    // 2800: rank 1's 1800, then 1000 of rank 2's 2500.
    EXPECT_EQ(SettingsStore::GetInt("PlayerRank"), 2);
    EXPECT_EQ(text(std::string(kPanel) + "LevelBar/ExpBarText"), "1000 / 2500");
    EXPECT_EQ(text(std::string(kPanel) + "LevelBar/RankText"), "Rank 2");
    click(at(std::string(kPanel) + "ButtonNext"));
    // The store keeps the experience within the current rank, 1000, and not the sum of 2800.
    EXPECT_EQ(SettingsStore::GetInt("PlayerExp"), 1000);
}

TEST_F(ResultPanelTest, LeavingToAMenuThatCannotLoadKeepsTheBattlePaused) {
    scenes.missing = {"LoginScene"};
    SettingsStore::SetString("DevRehearsal", "pause");
    ASSERT_TRUE(world.loadSceneNow("MainScene"));
    test::stepFrames(world, 80);  // by frames: the paused clock stands still
    ASSERT_FLOAT_EQ(Time::timeScale(), 0);
    click(at("Canvas/PanelPause/Window/ButtonMenu"));
    EXPECT_FLOAT_EQ(Time::timeScale(), 0) << "the battle behind the panel stays still";
    EXPECT_TRUE(world.Find("Canvas/PanelPause"));
    EXPECT_EQ(world.activeSceneName(), "MainScene");
    // With the menu there, the same button leaves at game speed.
    scenes.missing.clear();
    scenes.standIns = {"LoginScene"};
    click(at("Canvas/PanelPause/Window/ButtonMenu"));
    EXPECT_EQ(scenes.loaded.back(), "LoginScene");
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.3f);
}

TEST_F(ResultPanelTest, TheDeveloperMapEntryStoresValidNumbersAndRestartsOnlyWithBoth) {
    // The map is handled first and the ground counts only after a valid map: "x" with "2" stores
    // neither, while "4" with an empty ground still stores 4. Signs are accepted, and 99999999999
    // is refused because it does not fit an int.
    struct Case {
        const char* map;
        const char* ground;
        int mapStored, groundStored;
        bool restarted;
    } cases[] = {
        {"7", "2", 7, 2, true},   {"+3", "0", 3, 0, true}, {"x", "2", 0, 0, false},
        {"4", "", 4, 0, false},   {"", "2", 0, 0, false},  {"99999999999", "1", 0, 0, false},
        {"-2", "1", -2, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "'" << c.map << "' '" << c.ground << "'");
        // A new store for each row, so a 0 means nothing was stored and not that an earlier row
        // left its number.
        SettingsStore::openInMemory();
        scenes.loaded.clear();
        GameSettings::GetPlayerSettings();
        ASSERT_TRUE(world.loadSceneNow("MainScene"));
        test::stepFrames(world, 2);
        // Loading MainScene above was recorded too; without this clear, a row that does not
        // restart would look as if it had.
        scenes.loaded.clear();
        GameManager& gm = *GameManager::instance;
        gm.mapNo->setText(c.map);
        gm.groundNo->setText(c.ground);
        gm.SaveMap();
        // The restart is carried out in the next frame, so one step is needed before the record is
        // read.
        test::stepFrames(world, 1);
        EXPECT_EQ(SettingsStore::GetInt("MapNo"), c.mapStored);
        EXPECT_EQ(SettingsStore::GetInt("GroundNo"), c.groundStored);
        EXPECT_EQ(!scenes.loaded.empty() && scenes.loaded.back() == "MainScene", c.restarted);
    }
}

}  // namespace
}  // namespace tv
