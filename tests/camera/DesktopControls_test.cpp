/*
 * Checks the mouse wheel and keyboard as a second way to drive the same camera and slots. The
 * wheel changes the zoom and also the standard size that CameraReset returns to. The pan keys
 * share the limits of DragCamMenu and end a follow, as a drag does. The digit keys press the
 * controller's slot buttons, but only while the battle runs and the button is interactable.
 */
#include "camera/DesktopControls.h"

#include "camera/CameraTestWorld.h"
#include "platform/core/Time.h"

#include <gtest/gtest.h>

#include <vector>

namespace tv::test {
namespace {

class DesktopControlsTest : public CameraTest {
protected:
    void SetUp() override {
        CameraTest::SetUp();
        keys = &camObject->AddComponent<DesktopControls>();
        ui->frames();
    }
    // The pointer is first moved to an open spot, since the wheel is ignored over a control.
    // Negative notches zoom out.
    void scroll(float notches) {
        Input::injectPointer(PointerAction::Move, {900, 500});
        Input::injectScroll({0, notches});
        ui->frames();
    }
    // The key is down for the given number of frames, and one more frame lets the release be seen.
    void hold(Key key, int frames) {
        Input::injectKey(key, true);
        ui->frames(frames);
        Input::injectKey(key, false);
        ui->frames();
    }
    DesktopControls* keys = nullptr;
};

TEST_F(DesktopControlsTest, TheWheelZoomsWithinItsLimitsAndAResetReturnsToTheChosenZoom) {
    scroll(-2);  // towards the player: out
    EXPECT_FLOAT_EQ(cam->orthographicSize, kStartSize + 2 * keys->wheelStep);
    // Far more notches than the range holds, so the size has to stop exactly at the limit.
    scroll(-40);
    EXPECT_FLOAT_EQ(cam->orthographicSize, keys->maxSize);
    scroll(80);
    EXPECT_FLOAT_EQ(cam->orthographicSize, keys->minSize);
    scroll(-4);
    const float chosen = keys->minSize + 4 * keys->wheelStep;
    EXPECT_FLOAT_EQ(cam->orthographicSize, chosen);
    gm->CameraResize(7.5f, 0);
    stepSeconds(world(), 1.1);
    // The reset goes to the size chosen with the wheel and not to the 5.5 the battle began with.
    gm->CameraReset();
    stepSeconds(world(), 1.1);
    EXPECT_NEAR(cam->orthographicSize, chosen, 0.02f);
}

TEST_F(DesktopControlsTest, TheWheelOverAControlDoesNotZoom) {
    ui->frames();
    Input::injectPointer(PointerAction::Move, centreOf(*otherButton));
    Input::injectScroll({0, -3});
    ui->frames();
    EXPECT_FLOAT_EQ(cam->orthographicSize, kStartSize);
}

TEST_F(DesktopControlsTest, ArrowsAndADPanWithinTheLimitsAndEndAFollow) {
    drag->leftLimit = -4;
    drag->rightLimit = 6;
    GameObject& soldier = unit("soldier_type1(Clone)", "left", {2, -2});
    follow->FollowCam(&soldier);
    hold(Key::RightArrow, 10);
    EXPECT_FALSE(follow->target);
    EXPECT_GT(camX(), 1);
    // Held much longer than the way needs, so the view must end exactly on the limit.
    hold(Key::D, 200);
    EXPECT_FLOAT_EQ(camX(), 6);
    hold(Key::A, 400);
    EXPECT_FLOAT_EQ(camX(), -4);
    const float before = camX();
    hold(Key::RightArrow, 30);
    // 30 frames at 60 per second are half a second, so the way is half of panSpeed. The tolerance
    // covers a few frames more or less.
    EXPECT_NEAR(camX() - before, keys->panSpeed * 30 / 60.0f, 0.25f) << "real time, at the pan speed";
}

TEST_F(DesktopControlsTest, TheDigitKeysPressTheSlotsOneToTen) {
    for (int k = int(Key::Alpha0); k <= int(Key::Alpha9); ++k) {
        const int digit = k - int(Key::Alpha0);
        // The 0 key stands for slot 10, as it comes after 9 on the keyboard; keys without a slot
        // give 0.
        EXPECT_EQ(DesktopControls::SlotForKey(k), digit == 0 ? 10 : digit);
    }
    EXPECT_EQ(DesktopControls::SlotForKey(int(Key::A)), 0);
    EXPECT_EQ(DesktopControls::SlotForKey(int(Key::F1)), 0);

    std::vector<int> pressed;
    Ref<Button>* slots[] = {&gm->ButtonSlot1, &gm->ButtonSlot2, &gm->ButtonSlot3, &gm->ButtonSlot4,
                            &gm->ButtonSlot5, &gm->ButtonSlot6, &gm->ButtonSlot7, &gm->ButtonSlot8,
                            &gm->ButtonSlot9, &gm->ButtonSlot10};
    for (int i = 0; i < 10; ++i) {
        Button& b = ui->button("Slot" + std::to_string(i + 1), {100.0f + 150 * float(i), 60}, {120, 100});
        // The index is captured by value because i changes with each pass, while pressed is shared
        // by the ten buttons.
        b.onClick.AddListener([&pressed, i] { pressed.push_back(i + 1); });
        *slots[i] = &b;
    }
    (*slots[6])->setInteractable(false);
    hold(Key::Alpha3, 1);
    hold(Key::Alpha0, 1);
    hold(Key::Alpha7, 1);  // not interactable: nothing
    EXPECT_EQ(pressed, (std::vector<int>{3, 10}));

    Time::setTimeScale(0);  // paused: the keys do nothing
    hold(Key::Alpha1, 1);
    // The clock runs again, so that the next key can be stopped by gameOver alone.
    Time::setTimeScale(1.3f);
    gm->gameOver = true;
    hold(Key::Alpha2, 1);
    EXPECT_EQ(pressed, (std::vector<int>{3, 10}));
}

}  // namespace
}  // namespace tv::test
