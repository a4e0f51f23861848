// The marker under the pointer: a press or drag on the battlefield moves it, a press on the
// interface does not; a touch works as a press.
#include "machines/TargetScript.h"
#include "platform/core/ProjectSettings.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/UITestKit.h"
#include "production/CreateManagerScript.h"

namespace tv::test {
namespace {

class MarkerPointerTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject& cam = ui.world.CreateGameObject("Main Camera");
        cam.setTag("MainCamera");
        cam.transform().setPosition({0, 0, -10});
        cam.AddComponent<Camera>().orthographicSize = 5;
        GameObject& factoryObject = ui.world.CreateGameObject("CreateManager");
        factory = &factoryObject.AddComponent<CreateManagerScript>();
        ui.button("ButtonFire", {960, 100});
        marker = &ui.world.CreateGameObject("Target").AddComponent<TargetScript>();
        ui.frames();
        factory->firstmappos = {-20, -2.6f, 0};
        factory->lastmappos = {20, -2.6f, 0};
        marker->MoveTo(0);
    }
    // The screen x of a world x: 108 pixels a unit at 1080 pixels for 10 units.
    static float screenX(float worldX) { return 960 + worldX * 108; }
    float x() const { return marker->transform().position().x; }

    UIWorld ui;
    CreateManagerScript* factory = nullptr;
    TargetScript* marker = nullptr;
};

TEST_F(MarkerPointerTest, APressOnTheBattlefieldMovesTheMarkerAndADragCarriesIt) {
    ui.press({screenX(3), 600});
    EXPECT_NEAR(x(), 3, 0.01);
    EXPECT_FLOAT_EQ(marker->transform().position().y, -2.6f) << "it stays on the ground";
    for (float to : {4.0f, 6.0f}) {
        Input::injectPointer(PointerAction::Move, {screenX(to), 700});
        ui.frames();
    }
    EXPECT_NEAR(x(), 6, 0.01);
    ui.release({screenX(6), 700});
    Input::injectPointer(PointerAction::Move, {screenX(-2), 700});
    ui.frames();
    EXPECT_NEAR(x(), 6, 0.01) << "a pointer moving with no press leaves it";
}

TEST_F(MarkerPointerTest, APressOnTheInterfaceLeavesItAndItStaysOnTheMap) {
    ui.press({960, 100});  // the fire button
    ui.release({960, 100});
    EXPECT_NEAR(x(), 0, 0.01);
    ui.press({screenX(-30), 600});  // off the map's left end: the view would be wider in a real battle
    EXPECT_NEAR(x(), -18, 0.01) << "kept 2 inside the player's home base";
}

TEST_F(MarkerPointerTest, ATouchMovesItAsAPressDoes) {
    Input::injectTouch(0, TouchPhase::Began, {screenX(-4), 500});
    ui.frames();
    EXPECT_NEAR(x(), -4, 0.01);
    Input::injectTouch(0, TouchPhase::Ended, {screenX(-4), 500});
    ui.frames();
}

}  // namespace
}  // namespace tv::test
