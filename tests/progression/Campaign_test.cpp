// The campaign's numbering, the missions' play button and the title card before the battle.
#include "progression/Campaign.h"
#include "progression/ExpBarFixture.h"
#include "progression/LoadMissionScript.h"
#include "progression/MissionsScript.h"

#include "platform/input/Input.h"
#include "platform/render/Sprite.h"

#include <algorithm>
#include <map>

namespace tv::test {
namespace {

// Levels go ten to a map, rounded up and held within 1 to 20: 10 is still map 1, 11 is map 2, 5000
// stays on 20. The mode is 0 up to level 100, 2 from 101 to 200 and 1 above. Only mode 2 has an
// enemy, a new one every three levels: (170 - 101) / 3 = 23 puts Turkey 23 places after Argentina.
TEST(Campaign, MapsModesAndEnemiesByLevel) {
    struct Case {
        int level, map, mode;
        const char* enemy;
    } cases[] = {
        {-5, 1, 0, ""},
        {0, 1, 0, ""},
        {1, 1, 0, ""},
        {10, 1, 0, ""},
        {11, 2, 0, ""},
        {37, 4, 0, ""},
        {100, 10, 0, ""},
        {101, 11, 2, "Argentina"},
        {103, 11, 2, "Argentina"},
        {104, 11, 2, "South_Africa"},
        {170, 17, 2, "Turkey"},
        {185, 19, 2, "United_Kingdom"},
        {196, 20, 2, "Russian_Federation"},
        {197, 20, 2, "United_States_of_America"},
        {200, 20, 2, "United_States_of_America"},
        {201, 20, 1, ""},
        {5000, 20, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(campaign::missionNoOf(c.level), c.map);
        EXPECT_EQ(campaign::vsModeOf(c.level), c.mode);
        EXPECT_EQ(campaign::versusEnemyOf(c.level), c.enemy);
    }
}

// The hundred versus levels split into 32 countries of three levels and a last one of four: 32 * 3
// + 4 = 100. A country listed twice or left out changes the counts here.
TEST(Campaign, EveryCountryHoldsThreeLevelsAndTheLastFour) {
    std::map<std::string, int> levels;
    for (int l = 101; l <= 200; ++l) ++levels[campaign::versusEnemyOf(l)];
    EXPECT_EQ(levels.size(), 33u);
    for (const auto& [country, n] : levels) {
        EXPECT_EQ(n, country == "United_States_of_America" ? 4 : 3) << country;
        // The country's name is also the name of its flag sprite, so a misspelt entry in the list
        // would leave the banner without a picture.
        EXPECT_TRUE(Sprites::load("Prefabs/flags_style1_small/" + country)) << "no flag for " << country;
    }
}

// Builds just the objects the two scripts use, in the fixture's empty world. Each helper adds its
// nodes anew, so call it once per fresh() and store the settings first, because the scripts read
// them while they start.
class MissionsTest : public ExpBarFixture {
protected:
    MissionsScript& missions() {
        world().setActiveSceneName("MissionsScene");
        GameObject& go = node("MissionsManager");
        MissionsScript& m = go.AddComponent<MissionsScript>();
        // Both objects begin hidden, so a test that finds one active knows the script switched it
        // on.
        m.imageFade = &node("ImageFade");
        m.imageFade->SetActive(false);
        m.itemTutorial = &node("ItemTutorial");
        m.itemTutorial->SetActive(false);
        // The script's start needs the fields set above, so the first frame runs only after they
        // are all assigned.
        stepFrames(world(), 1);
        return m;
    }
    // Builds the title card, with the banner's children named as the paths "ImageLeft/TextCountry"
    // and "ImageRight/TextCountry" expect. As in missions(), the settings must be stored before
    // the call.
    LoadMissionScript& opening() {
        world().setActiveSceneName("GameOpeningScene");
        GameObject& go = node("LoadMissionManager");
        LoadMissionScript& s = go.AddComponent<LoadMissionScript>();
        s.textMissionNo = &node("TextMissionNo").AddComponent<Text>();
        GameObject& vs = node("VSObject");
        for (const char* side : {"ImageLeft", "ImageRight"}) {
            GameObject& flag = node(side, &vs);
            flag.AddComponent<Image>();
            node("TextCountry", &flag).AddComponent<Text>();
        }
        vs.SetActive(false);
        s.VSObject = &vs;
        s.mapPicture = &node("MapPicture").AddComponent<Image>();
        stepFrames(world(), 1);
        return s;
    }
};

// IsLast marks the free mode's page, but it counts only together with LastLevel 201. With both,
// level 150 gives mode 1 and the sandbox; with LastLevel 150 it gives mode 2 and the title card.
// The map follows the active level in either case: 150 is map 15.
TEST_F(MissionsTest, PlayDecidesModeAndMapAndOpensTheRightScene) {
    struct Case {
        int active, last, isLast;
        int mode, map;
        const char* scene;
    } cases[] = {
        {1, 1, 0, 0, 1, "GameOpeningScene"},      {37, 40, 0, 0, 4, "GameOpeningScene"},
        {100, 100, 0, 0, 10, "GameOpeningScene"}, {101, 101, 0, 2, 11, "GameOpeningScene"},
        {200, 200, 0, 2, 20, "GameOpeningScene"}, {201, 201, 0, 1, 20, "SandboxScene"},
        {150, 201, 1, 1, 15, "SandboxScene"},      // the free mode's page, with every level won
        {150, 150, 1, 2, 15, "GameOpeningScene"},  // that page before level 200 is won plays the level
        {0, 1, 0, 0, 1, "GameOpeningScene"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ActiveLevel " << c.active << " LastLevel " << c.last);
        fresh();
        // fresh() replaces the world but not the settings, so every case writes all three values;
        // otherwise one row would inherit the IsLast of the row before.
        SettingsStore::SetInt("ActiveLevel", c.active);
        SettingsStore::SetInt("LastLevel", c.last);
        SettingsStore::SetInt("IsLast", c.isLast);
        missions().Play();
        stepFrames(world(), 1);
        EXPECT_EQ(SettingsStore::GetInt("VSMode"), c.mode);
        EXPECT_EQ(SettingsStore::GetInt("MissionNo"), c.map);
        // A fatal check, since reading loaded[0] from an empty list would be undefined. The exact
        // count also catches a button that asks for two scenes.
        ASSERT_EQ(scenes.loaded.size(), 1u);
        EXPECT_EQ(scenes.loaded[0], c.scene);
    }
}

TEST_F(MissionsTest, TheMenuButtonsAndTheBackKeyLeadToTheirScenes) {
    struct Case {
        // A pointer to a member function lets one loop press three different buttons; each row
        // gets its own world, so the scenes asked for don't add up.
        void (MissionsScript::*press)();
        const char* scene;
    } cases[] = {{&MissionsScript::Back, "LoginScene"},
                 {&MissionsScript::Troops, "TroopsScene"},
                 {&MissionsScript::Team, "SlotsScene"}};
    for (const Case& c : cases) {
        fresh();
        (missions().*c.press)();
        stepFrames(world(), 1);
        ASSERT_EQ(scenes.loaded.size(), 1u);
        EXPECT_EQ(scenes.loaded[0], c.scene);
    }
    fresh();
    // The fixture's world has no input of its own; without this system the injected key would
    // never reach the script. Input is shared by the whole process, so it is reset before the
    // press and again after the test.
    world().addSystem<InputSystem>();
    Input::reset();
    missions();
    Input::injectKey(Key::Escape, true);
    stepFrames(world(), 1);
    Input::injectKey(Key::Escape, false);
    stepFrames(world(), 1);
    ASSERT_EQ(scenes.loaded.size(), 1u);
    EXPECT_EQ(scenes.loaded[0], "LoginScene");
    Input::reset();
}

// Only step 6 shows the hint, and showing it moves the stored step to 7. Since 7 shows nothing,
// the next visit stays without it; the other steps are left as they were.
TEST_F(MissionsTest, TheTutorialsMissionStepShowsItsHintOnce) {
    for (const int step : {0, 5, 6, 7}) {
        fresh();
        SettingsStore::SetInt("TutorialStep", step);
        MissionsScript& m = missions();
        EXPECT_EQ(m.itemTutorial->activeSelf(), step == 6) << step;
        EXPECT_EQ(SettingsStore::GetInt("TutorialStep"), step == 6 ? 7 : step);
    }
}

// The two waits end at 3.2 and 3.4 seconds, on either side of the 3.3 second delay, which leaves
// room for the frame that opening() has already run.
TEST_F(MissionsTest, TheTitleCardNamesTheMissionAndOpensTheBattleAfterThreePointThreeSeconds) {
    SettingsStore::SetInt("ActiveLevel", 37);
    SettingsStore::SetInt("VSMode", 0);
    LoadMissionScript& card = opening();
    EXPECT_EQ(card.textMissionNo->text, "MISSION 37");
    EXPECT_FALSE(card.VSObject->activeSelf());
    ASSERT_TRUE(card.mapPicture->sprite);
    EXPECT_EQ(card.mapPicture->sprite->name, "mission4") << "the battle's map behind the card";
    stepSeconds(world(), 3.2);
    EXPECT_TRUE(scenes.loaded.empty());
    stepSeconds(world(), 0.2);
    ASSERT_EQ(scenes.loaded.size(), 1u);
    EXPECT_EQ(scenes.loaded[0], "MainScene");
}

// When the level belongs to the player's own country, the enemy becomes the one before it in the
// list. Turkey holds 170 to 172, so all of these meet Italy, while Argentina comes first and has
// nobody to fall back on. Mode 1 keeps the stored enemy instead of taking one from the level.
TEST_F(MissionsTest, TheVersusBannerShowsBothCountriesAndAvoidsThePlayersOwn) {
    struct Case {
        int level, mode;
        const char* player;
        const char* storedEnemy;  // the sandbox's choice, for the free mode
        const char* enemy;
        const char* title;
    } cases[] = {
        {101, 2, "Turkey", "", "Argentina", "MISSION 101"},
        {170, 2, "Turkey", "", "Italy", "MISSION 170"},  // Turkey's own levels: the country before
        {172, 2, "Turkey", "", "Italy", "MISSION 172"},
        {102, 2, "Argentina", "", "", "MISSION 102"},  // nobody before the first country
        {198, 2, "United_States_of_America", "", "Russian_Federation", "MISSION 198"},
        {197, 2, "United_States_of_America", "", "Russian_Federation", "MISSION 197"},
        {201, 1, "Turkey", "South_Korea", "South_Korea", "FREE MODE"},
        {50, 0, "Turkey", "", "", "MISSION 50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        fresh();
        SettingsStore::SetInt("ActiveLevel", c.level);
        SettingsStore::SetInt("VSMode", c.mode);
        SettingsStore::SetString("PlayerFlag", c.player);
        SettingsStore::SetString("VSEnemy", c.storedEnemy);
        LoadMissionScript& card = opening();
        EXPECT_EQ(card.textMissionNo->text, c.title);
        EXPECT_EQ(SettingsStore::GetString("VSEnemy"), c.enemy);
        const bool shown = card.VSObject->activeSelf();
        // Without an enemy the banner must stay hidden, and there is no name or flag left to
        // compare, so the case ends here.
        if (std::string(c.enemy).empty()) {
            EXPECT_FALSE(shown);
            continue;
        }
        EXPECT_TRUE(shown);
        // The settings and the sprites use the name with underscores, while the labels show
        // spaces: "South_Korea" is stored and "South Korea" is read on the card.
        std::string player = c.player, enemy = c.enemy;
        std::replace(player.begin(), player.end(), '_', ' ');
        std::replace(enemy.begin(), enemy.end(), '_', ' ');
        EXPECT_EQ(card.VSObject->find("ImageLeft/TextCountry")->GetComponent<Text>()->text, player);
        EXPECT_EQ(card.VSObject->find("ImageRight/TextCountry")->GetComponent<Text>()->text, enemy);
        const Image* right = card.VSObject->find("ImageRight")->GetComponent<Image>();
        ASSERT_TRUE(right->sprite);
        EXPECT_EQ(right->sprite->name, c.enemy);
    }
}

}  // namespace
}  // namespace tv::test
