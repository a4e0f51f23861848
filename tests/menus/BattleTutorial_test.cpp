// The first battle's hints: shown only in level 1, the first deployment moving on to the next.
#include "MenuSceneFixture.h"

namespace tv {
namespace {

class BattleTutorialTest : public test::MenuSceneTest {};

TEST_F(BattleTutorialTest, LevelOneLeadsFromTheFirstDeploymentToTheBases) {
    for (int level : {1, 2}) {
        SCOPED_TRACE("level " + std::to_string(level));
        SettingsStore::openInMemory();
        firstRun();
        SettingsStore::SetInt("ActiveLevel", level);
        SettingsStore::SetString("Slot1", "Soldier_Type2");
        load("MainScene");
        EXPECT_EQ(shown("Canvas/PanelHeader/TutorialObject1"), level == 1);
        EXPECT_FALSE(shown("Canvas/PanelHeader/TutorialObject2"));
        click("Canvas/Slots/Slot1");
        EXPECT_FALSE(shown("Canvas/PanelHeader/TutorialObject1"));
        EXPECT_EQ(shown("Canvas/PanelHeader/TutorialObject2"), level == 1);
    }
}

}  // namespace
}  // namespace tv
