/*
 * Checks a camera control that moves the view by dragging the field. Two tagged objects at x -5
 * and 5 give it the ends of its range. Gestures go through the UI helper as pointer input, and the
 * tests then read the camera's x and the follow target.
 */
#include "camera/DragCamScript.h"

#include "camera/CameraTestWorld.h"

#include <gtest/gtest.h>

namespace tv::test {
namespace {

class DragCamScriptTest : public CameraTest {
protected:
    void SetUp() override {
        CameraTest::SetUp();
        drag->setEnabled(false);  // this control alone moves the view here
        // Both ends stand in the world before the component is added, so it can find them whether
        // it looks on creation or on its first frame.
        GameObject& first = world().CreateGameObject("first");
        first.setTag("firstmap");
        first.transform().setPosition({-5, -2.64f, 0});
        GameObject& last = world().CreateGameObject("last");
        last.setTag("lastmap");
        last.transform().setPosition({5, -2.64f, 0});
        grab = &camObject->AddComponent<DragCamScript>();
        ui->frames();
    }
    DragCamScript* grab = nullptr;
};

TEST_F(DragCamScriptTest, TheGrabbedPointStaysUnderThePointerAndTheEndsHoldTheView) {
    EXPECT_FLOAT_EQ(grab->leftpos, -5);
    EXPECT_FLOAT_EQ(grab->rightpos, 5);
    const Vec2 from{960, 500};
    const Vec3 grabbed = cam->ScreenToWorldPoint({from.x, from.y, 0});
    // Two units to the right under the pointer means two units to the left for the camera, from 0
    // to -2.
    ui->drag(from, from + Vec2{2 * pixelsPerUnit(), 0}, 4);
    EXPECT_NEAR(camX(), -2, 0.02f);
    const Vec3 under = cam->ScreenToWorldPoint({from.x + 2 * pixelsPerUnit(), from.y, 0});
    EXPECT_NEAR(under.x, grabbed.x, 0.02f) << "the grabbed point is under the pointer";
    ui->release(from + Vec2{2 * pixelsPerUnit(), 0});

    // Dragged far past the left end in one step: the view stays where it was.
    ui->press(from);
    // Nine units on from -2 would be -11, far beyond the end at -5. The step is dropped whole, not
    // cut down to reach the end.
    Input::injectPointer(PointerAction::Move, from + Vec2{9 * pixelsPerUnit(), 0});
    ui->frames();
    EXPECT_NEAR(camX(), -2, 0.02f);
    ui->release(from + Vec2{9 * pixelsPerUnit(), 0});
}

TEST_F(DragCamScriptTest, APressEndsTheFollowAndAPressOnAControlDoesNothing) {
    GameObject& soldier = unit("soldier_type1(Clone)", "left", {3, -2}, false);
    follow->target = &soldier;
    ui->frames();
    ui->press(centreOf(*otherButton));
    EXPECT_EQ(follow->target.get(), &soldier);
    ui->release(centreOf(*otherButton));
    // On open field the press itself clears the target, before the release.
    ui->press({900, 500});
    EXPECT_FALSE(follow->target);
    ui->release({900, 500});
}

}  // namespace
}  // namespace tv::test
