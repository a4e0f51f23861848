/*
 * Drives the tab switcher in a world that holds a group object and a header image for every tab.
 * SetUp wires both into the switcher's per-tab fields before any frame has run, and the tests then
 * step the world once so that the start-up colours are in place before they switch. The fixture's
 * helpers turn the scene back into a tab index, which is compared with the switcher's own current
 * tab. The last test does without the fixture and runs the switcher with none of its references
 * set.
 */
#include "power/UIManager.h"

#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <array>

namespace tv {
namespace {

Color hex(const char* text) {
    Color c;
    // A mistyped colour in a test shows up here as a parse failure, not as a puzzling colour
    // mismatch later.
    EXPECT_TRUE(parseHexColor(text, c));
    return c;
}

class UIManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        tabs = &world.CreateGameObject("TabBar").AddComponent<UIManager>();
        // Entry i of both tables belongs to tab i, so their order must be the switcher's tab
        // order.
        Ref<GameObject>* groupFields[] = {
            &tabs->groups_vehicle,    &tabs->groups_cannon,   &tabs->groups_panzer,    &tabs->groups_tank,
            &tabs->groups_helicopter, &tabs->groups_aircraft, &tabs->groups_ballistics};
        Ref<Image>* headerFields[] = {
            &tabs->header_vehicle,    &tabs->header_cannon,   &tabs->header_panzer,    &tabs->header_tank,
            &tabs->header_helicopter, &tabs->header_aircraft, &tabs->header_ballistics};
        for (int i = 0; i < UIManager::kTabs; ++i) {
            groups[i] = &world.CreateGameObject("Group" + std::to_string(i));
            // The scene shows the first two groups; the switcher leaves that alone until a switch.
            groups[i]->SetActive(i < 2);
            *groupFields[i] = groups[i];
            headers[i] = &world.CreateGameObject("Header" + std::to_string(i)).AddComponent<Image>();
            *headerFields[i] = headers[i];
        }
    }
    // Gives the index of the only active group, or -2 when none or several are active. The
    // starting scene shows two groups, so it gives -2 until the first switch.
    int shownGroup() const {
        int shown = -1, count = 0;
        for (int i = 0; i < UIManager::kTabs; ++i) {
            if (groups[i]->activeSelf()) shown = i, ++count;
        }
        return count == 1 ? shown : -2;
    }
    void expectHeaders(int active) const {
        for (int i = 0; i < UIManager::kTabs; ++i) {
            EXPECT_EQ(headers[i]->color, hex(i == active ? "#8F938A" : "#62655E")) << "header " << i;
        }
    }

    World world;
    UIManager* tabs = nullptr;
    std::array<GameObject*, UIManager::kTabs> groups{};
    std::array<Image*, UIManager::kTabs> headers{};
};

TEST_F(UIManagerTest, StartColoursTheVehicleHeaderAndKeepsTheScenesGroups) {
    world.step(1.0f / 60);
    expectHeaders(0);
    EXPECT_TRUE(groups[0]->activeSelf());
    EXPECT_TRUE(groups[1]->activeSelf());
    EXPECT_FALSE(groups[2]->activeSelf());
}

TEST_F(UIManagerTest, SwitchingStepsThroughTheTabsAndWrapsAtBothEnds) {
    world.step(1.0f / 60);
    struct Case {
        bool right;
        int tab;
    };
    // Each row starts from the tab the row before left, so their order matters: left from 0 wraps
    // to 6, and right from 6 wraps to 0.
    const Case cases[] = {{false, 6}, {false, 5}, {true, 6}, {true, 0}, {true, 1}, {false, 0}, {true, 1},
                          {true, 2},  {true, 3},  {true, 4}, {true, 5}, {true, 6}, {true, 0}};
    for (const Case& c : cases) {
        c.right ? tabs->SwitchRight() : tabs->SwitchLeft();
        EXPECT_EQ(tabs->currentTab(), c.tab);
        EXPECT_EQ(shownGroup(), c.tab);
        expectHeaders(c.tab);
    }
}

TEST_F(UIManagerTest, ArrowButtonsReachTheSwitchByName) {
    world.step(1.0f / 60);
    tabs->gameObject().SendMessage("SwitchLeft");
    EXPECT_EQ(tabs->currentTab(), 6);
    tabs->gameObject().SendMessage("SwitchRight");
    EXPECT_EQ(tabs->currentTab(), 0);
}

TEST_F(UIManagerTest, ColourTextThatDoesNotParseLeavesThoseColoursAlone) {
    world.step(1.0f / 60);
    // Header 3 has not been active, so this is the passive colour that start-up gave it.
    const Color before = headers[3]->color;
    tabs->hexColorPasive = "grey-ish";
    tabs->SwitchRight();  // tab 1
    EXPECT_EQ(headers[1]->color, hex("#8F938A")) << "the active colour still parses";
    // Going from tab 0 to tab 1 sets only the active colour, so both headers now show it.
    EXPECT_EQ(headers[0]->color, hex("#8F938A")) << "the old active header keeps its colour";
    EXPECT_EQ(headers[3]->color, before);
    tabs->hexColorActive = "#12";
    tabs->SwitchRight();  // tab 2
    EXPECT_EQ(headers[2]->color, before) << "neither colour is set";
}

TEST(UIManagerAlone, MissingGroupsAndHeadersAreSkipped) {
    World world;
    auto& tabs = world.CreateGameObject("TabBar").AddComponent<UIManager>();
    world.step(1.0f / 60);
    tabs.SwitchRight();
    tabs.SwitchLeft();
    EXPECT_EQ(tabs.currentTab(), 0);
}

}  // namespace
}  // namespace tv
