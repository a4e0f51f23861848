/*
 * Checks dragging the battle view with mouse and touch. A press on open ground ends a follow and
 * starts a drag, which moves the camera by twice the world distance against the pointer and clamps
 * it to the limits. Where the press began decides: one that starts on a control stays without
 * effect, even when it is pulled off over the field. The limits come from the map's end pieces
 * once those are present.
 */
#include "camera/DragCamMenu.h"

#include "camera/CameraTestWorld.h"

#include <gtest/gtest.h>

namespace tv::test {
namespace {

using DragCamMenuTest = CameraTest;

TEST_F(DragCamMenuTest, ADragMovesTheViewTwiceTheWorldDistanceAgainstThePointer) {
    struct Case {
        float worldUnits;  // dragged to the right on the screen
        float start;
    } cases[] = {{1, 0}, {-1, 0}, {2.5f, 10}, {-0.25f, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.worldUnits);
        setCamX(c.start);
        const Vec2 from{900, 500};
        dragPointer(from, from + Vec2{c.worldUnits * pixelsPerUnit(), 0});
        // One unit to the right takes the view from 0 to -2; 2.5 units take it from 10 to 5.
        EXPECT_NEAR(camX(), c.start - 2 * c.worldUnits, 1e-3f);
        EXPECT_FLOAT_EQ(camY(), GameManager::kCameraHeight);
    }
}

TEST_F(DragCamMenuTest, ADragPastEitherEndStopsAtTheLimit) {
    drag->leftLimit = -3;
    drag->rightLimit = 4;
    setCamX(0);
    dragPointer({300, 500}, {1700, 500}, 20);  // far to the right: the view goes left
    EXPECT_FLOAT_EQ(camX(), -3);
    dragPointer({1700, 500}, {300, 500}, 20);
    EXPECT_FLOAT_EQ(camX(), 4);
    // From the limit at 4, one unit to the right gives 4 - 2 = 2. The distance dragged beyond the
    // end is not saved up, so the view answers at once.
    dragPointer({900, 500}, {900 + pixelsPerUnit(), 500});
    EXPECT_NEAR(camX(), 2, 1e-3f) << "back inside, the drag moves again";
}

TEST_F(DragCamMenuTest, APressOnAControlNeitherDragsNorEndsAFollow) {
    // Not selectable, so that the release over the field cannot start the follow again.
    GameObject& soldier = unit("soldier_type1(Clone)", "left", {6, -2}, false);
    follow->FollowCam(&soldier);
    ui->frames();
    const Vec2 on = centreOf(*otherButton);
    // Pressed on the button, then dragged off it over the battlefield.
    dragPointer(on, on - Vec2{800, 0});
    EXPECT_EQ(follow->target.get(), &soldier);
    EXPECT_TRUE(closeButton->gameObject().activeSelf());
    stepSeconds(world(), 3);
    EXPECT_NEAR(camX(), 6, 0.05f) << "still following, not dragged";
}

TEST_F(DragCamMenuTest, APressOnTheBattlefieldEndsTheFollowAndFramesWithoutInputKeepIt) {
    GameObject& soldier = unit("soldier_type1(Clone)", "left", {6, -2});
    follow->FollowCam(&soldier);
    // Two seconds without input must leave the target alone; only a press may end the follow.
    stepSeconds(world(), 2);
    EXPECT_EQ(follow->target.get(), &soldier);
    // The press alone ends it, before any movement or release.
    ui->press({900, 500});
    EXPECT_FALSE(follow->target);
    EXPECT_FALSE(closeButton->gameObject().activeSelf());
    ui->release({900, 500});
}

TEST_F(DragCamMenuTest, TouchesDragTheSameWayAndATouchOnAControlIsIgnored) {
    setCamX(5);
    Input::injectTouch(0, TouchPhase::Began, {900, 500});
    ui->frames();
    // One world unit to the right takes the view from 5 to 3, the same factor as with the mouse.
    Input::injectTouch(0, TouchPhase::Moved, {900 + pixelsPerUnit(), 500});
    ui->frames();
    Input::injectTouch(0, TouchPhase::Ended, {900 + pixelsPerUnit(), 500});
    ui->frames();
    EXPECT_NEAR(camX(), 3, 1e-3f);

    // Not selectable, so the lifted finger cannot select the soldier and start the follow anew.
    GameObject& soldier = unit("soldier_type1(Clone)", "left", {3, -2}, false);
    follow->FollowCam(&soldier);
    ui->frames();
    const Vec2 on = centreOf(*otherButton);
    Input::injectTouch(1, TouchPhase::Began, on);
    ui->frames();
    Input::injectTouch(1, TouchPhase::Moved, on - Vec2{500, 0});
    ui->frames();
    Input::injectTouch(1, TouchPhase::Ended, on - Vec2{500, 0});
    ui->frames();
    EXPECT_EQ(follow->target.get(), &soldier);
}

TEST_F(DragCamMenuTest, TheLimitsComeFromTheMapsEndPieces) {
    GameObject& first = world().CreateGameObject("ground_first");
    first.setTag("firstmap");
    first.transform().setPosition({-12, -2.64f, 0});
    GameObject& last = world().CreateGameObject("ground_last");
    last.setTag("lastmap");
    last.transform().setPosition({88, -2.64f, 0});
    // The end pieces appear after the component has started, so it has to pick them up in a later
    // frame.
    ui->frames();
    EXPECT_TRUE(drag->limitsFromMap());
    // The margin of 4.4 is taken off at both ends, which gives -7.6 and 83.6.
    EXPECT_FLOAT_EQ(drag->leftLimit, -12 + 4.4f);
    EXPECT_FLOAT_EQ(drag->rightLimit, 88 - 4.4f);
    // A map too short for the margins keeps the view at its left limit rather than failing.
    drag->leftLimit = 5;
    drag->rightLimit = 1;
    // With left 5 and right 1 the range is reversed, which std::clamp does not allow; the left
    // limit wins for values on either side.
    EXPECT_FLOAT_EQ(drag->limited(-7), 5);
    EXPECT_FLOAT_EQ(drag->limited(30), 5);
}

}  // namespace
}  // namespace tv::test
