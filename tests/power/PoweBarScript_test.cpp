/*
 * Checks a bar that shows how the units tagged "left" and "right" share the field. The fixture
 * wires two images and two texts into the script; each test then adds tagged units and steps the
 * world. A count runs in the first step and again every 2 s of game time, setting the texts and
 * the target fills, and the shown fills move towards those targets in the frames between.
 */
#include "power/PoweBarScript.h"

#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "settings/GameSettings.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

class PoweBarScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.clock().timeScale = GameSettings::TimeScale;
        barLeft = &world.CreateGameObject("ShareLeft").AddComponent<Image>();
        barRight = &world.CreateGameObject("ShareRight").AddComponent<Image>();
        textLeft = &world.CreateGameObject("ShareTextLeft").AddComponent<Text>();
        textRight = &world.CreateGameObject("ShareTextRight").AddComponent<Text>();
        textLeft->text = textRight->text = "scene";
        share = &world.CreateGameObject("ShareBar").AddComponent<PoweBarScript>();
        share->powerBarLeft = barLeft;
        share->powerBarRight = barRight;
        share->textValLeft = textLeft;
        share->textValRight = textRight;
    }
    GameObject& unit(const char* side) {
        GameObject& go = world.CreateGameObject(std::string(side) + "_unit");
        go.setTag(side);
        return go;
    }

    World world;
    Image* barLeft = nullptr;
    Image* barRight = nullptr;
    Text* textLeft = nullptr;
    Text* textRight = nullptr;
    PoweBarScript* share = nullptr;
};

TEST_F(PoweBarScriptTest, CountsBothSidesAtOnceAndEveryTwoSeconds) {
    unit("left");
    unit("right");
    unit("right");
    unit("right");
    world.step(1.0f / 60);  // starts: the first count runs without delay
    EXPECT_EQ(share->leftCount, 1);
    EXPECT_EQ(share->rightCount, 3);
    EXPECT_EQ(share->totalCount, 4);
    EXPECT_EQ(share->leftObjects.size(), 1u);
    EXPECT_EQ(share->rightObjects.size(), 3u);
    EXPECT_EQ(textLeft->text, "25");
    EXPECT_EQ(textRight->text, "75");
    EXPECT_FLOAT_EQ(share->targetFillAmountLeft, 0.25f);

    unit("left");
    unit("left");
    test::stepSeconds(world, 1.9);
    EXPECT_EQ(share->leftCount, 1) << "not recounted before 2 s of game time";
    // Together with the 1.9 s above this passes the recount at 2 s. Three of six units are now on
    // the left, hence "50".
    test::stepSeconds(world, 0.15);
    EXPECT_EQ(share->leftCount, 3);
    EXPECT_EQ(textLeft->text, "50");
}

TEST_F(PoweBarScriptTest, BarsStartEmptyAndMoveAtFillSpeed) {
    unit("left");
    world.step(1.0f / 60);
    EXPECT_FLOAT_EQ(share->targetFillAmountLeft, 1);
    EXPECT_FLOAT_EQ(share->targetFillAmountRight, 0);
    // The count ran in the frame's scheduled steps, after the updates: the bar moves from the next.
    const double t0 = world.clock().time;
    test::stepSeconds(world, 1);
    // The shown fill climbs from 0 at 0.5 a second, so it is about halfway to its target of 1.
    EXPECT_NEAR(barLeft->fillAmount(), 0.5 * (world.clock().time - t0), 1e-4);
    // The right side's target is 0 and its shown fill starts at 0, so nothing is written and the
    // image keeps the full fill it was created with.
    EXPECT_FLOAT_EQ(barRight->fillAmount(), 1) << "a shown fill already at its goal leaves the image alone";
}

TEST_F(PoweBarScriptTest, EmptyFieldKeepsTheLastState) {
    GameObject& a = unit("left");
    GameObject& b = unit("right");
    world.step(1.0f / 60);
    ASSERT_EQ(textLeft->text, "50");
    world.Destroy(&a);
    world.Destroy(&b);
    test::stepSeconds(world, 2.1);
    // The total does drop to 0, but no share can be worked out from 0 / 0, so texts and targets
    // stay at the last count.
    EXPECT_EQ(share->totalCount, 0);
    EXPECT_EQ(textLeft->text, "50");
    EXPECT_FLOAT_EQ(share->targetFillAmountLeft, 0.5f);
    EXPECT_FLOAT_EQ(share->targetFillAmountRight, 0.5f);
}

TEST_F(PoweBarScriptTest, NothingOnTheFieldFromTheStartKeepsTheSceneText) {
    // With no earlier count to hold on to, the texts keep what the scene gave them and the target
    // its initial 0.
    world.step(1.0f / 60);
    EXPECT_EQ(textLeft->text, "scene");
    EXPECT_FLOAT_EQ(share->targetFillAmountLeft, 0);
}

}  // namespace
}  // namespace tv
