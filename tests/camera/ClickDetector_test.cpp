/*
 * Checks how a tap on the battlefield picks a unit. The screen point is turned into a world point,
 * the nearest unit tagged "left" is selected through the GameManager, and the follower takes it as
 * its target. A tap over a control, or a press that has dragged the view too far, selects nothing.
 */
#include "camera/ClickDetector.h"

#include "camera/CameraTestWorld.h"

#include <gtest/gtest.h>

namespace tv::test {
namespace {

using ClickDetectorTest = CameraTest;

TEST_F(ClickDetectorTest, ATapSelectsTheNearestOwnUnitAndTheCameraFollowsIt) {
    GameObject& near = unit("soldier_type1(Clone)", "left", {2, -2});
    unit("soldier_type2(Clone)", "left", {5, -2});
    // Nearer to the tap than the player's unit, about 0.54 against 0.64, so only the side can rule
    // it out.
    unit("soldier_type1(Clone)", "right", {2.2f, -2});  // the enemy's is never picked
    ui->frames();
    tap(screenOf({2.4f, -1.5f}));
    EXPECT_EQ(gm->SelectedObject.get(), &near);
    EXPECT_TRUE(near.find("selection")->activeSelf());
    EXPECT_EQ(follow->target.get(), &near);
    EXPECT_TRUE(closeButton->gameObject().activeSelf());
    stepSeconds(world(), 3);
    EXPECT_NEAR(camX(), 2, 0.05f);
}

TEST_F(ClickDetectorTest, OnEqualDistancesTheFirstFoundWins) {
    GameObject& first = unit("soldier_type1(Clone)", "left", {-1, -2});
    unit("soldier_type1(Clone)", "left", {1, -2});
    EXPECT_EQ(clicks->NearestOwnUnit({0, -2}), &first);
    // At x 0.01 the second unit is closer by a hair, although both are 42 away in height.
    EXPECT_EQ(clicks->NearestOwnUnit({0.01f, 40}), world().FindGameObjectsWithTag("left")[1])
        << "the distance is taken in x and y";
}

TEST_F(ClickDetectorTest, ATapOverAControlSelectsNothing) {
    GameObject& soldier = unit("soldier_type1(Clone)", "left", {0, -2});
    ui->frames();
    tap(centreOf(*otherButton));
    EXPECT_FALSE(gm->SelectedObject);
    EXPECT_FALSE(soldier.find("selection")->activeSelf());
    EXPECT_FALSE(follow->target);
}

TEST_F(ClickDetectorTest, ADragOfTheViewByHalfAUnitOrMoreSelectsNothing) {
    struct Case {
        float viewMove;  // world units the drag moves the view
        bool selects;
    } cases[] = {{0.52f, false}, {1, false}, {-0.6f, false}, {0.48f, true}, {0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.viewMove);
        // Selection and view are put back before each row, because screenOf depends on where the
        // camera stands.
        gm->ClearSelection();
        setCamX(0);
        GameObject& soldier = unit("soldier_type1(Clone)", "left", {0, -2});
        ui->frames();
        // The view moves twice the dragged distance, against the drag.
        const Vec2 from = screenOf({0, -2});
        // To move the view by 0.52 the pointer goes 0.26 units to the left. That is past the limit
        // of half a unit, while 0.48 still counts as a tap.
        dragPointer(from, from - Vec2{c.viewMove / 2 * pixelsPerUnit(), 0});
        EXPECT_NEAR(camX(), c.viewMove, 1e-3f);
        EXPECT_EQ(gm->SelectedObject.get() == &soldier, c.selects);
        // A soldier left from the previous row would stand at the same point and win the tie as
        // the first found.
        Destroy(soldier);
        ui->frames();
    }
}

}  // namespace
}  // namespace tv::test
