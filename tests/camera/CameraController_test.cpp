/*
 * Checks three small camera pieces and the spring function they build on, each in a bare UIWorld
 * without the battle fixture. Pointer input is injected and frames are stepped by hand, so a
 * position can be compared after a known number of updates. The first step after building the
 * objects lets the components start before they are used.
 */
#include "camera/CameraController.h"

#include "camera/CameraFocusTarget.h"
#include "camera/CameraZoom.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UITestKit.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tv::test {
namespace {

TEST(SmoothDampTest, ReachesTheGoalWithoutOvershootInAboutItsSmoothingTime) {
    for (float dt : {1.0f / 30, 1.0f / 60, 1.0f / 144}) {
        SCOPED_TRACE(dt);
        // The velocity is passed by reference and carries the spring's state from call to call, so
        // it must live outside the loop.
        Vec3 v{0, 0, 0};
        Vec3 p{0, 0, 0};
        float maxX = 0;
        for (float t = 0; t < 2; t += dt) {
            p = SmoothDamp(p, {10, 0, 0}, v, 0.3f, dt);
            maxX = std::max(maxX, p.x);
        }
        EXPECT_NEAR(p.x, 10, 0.01f);
        EXPECT_LE(maxX, 10.0001f) << "critically damped: no overshoot";
        // A single step as long as the smoothing time covers between 50 and 80 % of the way, so
        // the time is a scale and not the moment of arrival.
        Vec3 v2{0, 0, 0};
        const Vec3 half = SmoothDamp({0, 0, 0}, {10, 0, 0}, v2, 0.3f, 0.3f);
        EXPECT_GT(half.x, 5);
        EXPECT_LT(half.x, 8);
    }
}

TEST(CameraControllerTest, HoldingTheButtonPansAgainstTheMouseAndReleasingStops) {
    UIWorld ui;
    GameObject& cam = ui.world.CreateGameObject("Main Camera");
    auto& pan = cam.AddComponent<CameraController>();
    ui.frames();
    Input::injectPointer(PointerAction::Move, {900, 500});
    ui.frames();
    Input::injectPointer(PointerAction::Down, {900, 500});
    // Twenty moves of 20 pixels, one per frame, take the pointer from 900 to 1300 and give the
    // spring time to build up speed.
    for (int i = 1; i <= 20; ++i) {
        Input::injectPointer(PointerAction::Move, {900.0f + 20 * float(i), 500});
        ui.frames();
    }
    const float x = cam.transform().position().x;
    EXPECT_LT(x, 0) << "the mouse went right, the view eases left";
    EXPECT_EQ(cam.transform().position().y, 0);
    Input::injectPointer(PointerAction::Up, {1300, 500});
    ui.frames();
    // Another 200 pixels with the button up; the view must stay exactly where it was at the
    // release.
    Input::injectPointer(PointerAction::Move, {1500, 500});
    ui.frames(5);
    EXPECT_FLOAT_EQ(cam.transform().position().x, x);
    EXPECT_NE(pan.velocity.x, 0) << "the spring's state is kept between frames";
}

TEST(CameraZoomTest, TheSliderSetsTheMainCamerasZoom) {
    UIWorld ui;
    GameObject& camObject = ui.world.CreateGameObject("Main Camera");
    camObject.setTag("MainCamera");
    auto& cam = camObject.AddComponent<Camera>();
    GameObject& sliderObject = ui.element("Zoom", {900, 100}, {400, 40});
    auto& slider = sliderObject.AddComponent<Slider>();
    // The range is set before the value, so that 6.25 lies inside 3 to 8 and is not clamped.
    slider.minValue = 3;
    slider.maxValue = 8;
    auto& zoom = sliderObject.AddComponent<CameraZoom>();
    zoom.cameraSizeSlider = &slider;
    ui.frames();
    // The case hands over only the slider; the component has found the camera itself by the end of
    // the first frame.
    EXPECT_EQ(zoom.mainCamera.get(), &cam);
    slider.setValue(6.25f);
    EXPECT_FLOAT_EQ(cam.orthographicSize, 6.25f);
}

TEST(CameraFocusTargetTest, FollowsItsOwnTargetAfterTheFrameUpdates) {
    UIWorld ui;
    GameObject& watcher = ui.world.CreateGameObject("Watcher");
    watcher.transform().setPosition({0, 3, -10});
    auto& f = watcher.AddComponent<CameraFocusTarget>();
    GameObject& target = ui.world.CreateGameObject("Target");
    target.transform().setPosition({8, -4, 0});
    f.target = &target;
    f.offset = {2, 0, 0};
    ui.frames();
    // The goal is 8 + 2 = 10, and 10 * 0.125 = 1.25. The height stays 3 although the target is at
    // -4.
    EXPECT_FLOAT_EQ(watcher.transform().position().x, 1.25f) << "one frame: an eighth of the way";
    EXPECT_FLOAT_EQ(watcher.transform().position().y, 3);
    ui.frames(120);
    EXPECT_NEAR(watcher.transform().position().x, 10, 0.01f);
    // With its target destroyed, the watcher must stay where it is and not fail or drift.
    Destroy(target);
    ui.frames(2);
    EXPECT_NEAR(watcher.transform().position().x, 10, 0.01f);
}

}  // namespace
}  // namespace tv::test
