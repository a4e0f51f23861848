/*
 * Checks two ways of moving the view to a unit. CameraFocus shows a jump button when one of the
 * player's units, tagged "left", is far enough ahead or behind, and a jump hands that unit to the
 * follower. BinocularsScript lends the follower a target for one second and then takes it back.
 * Both work through the target and offset of the CameraFollow that the base fixture puts on the
 * camera, so the cases read their results there.
 */
#include "camera/CameraFocus.h"

#include "camera/BinocularsScript.h"
#include "camera/CameraTestWorld.h"

#include <gtest/gtest.h>

namespace tv::test {
namespace {

class CameraFocusTest : public CameraTest {
protected:
    // The base set-up comes first because it creates the ui and the camera object used here. The
    // buttons start hidden, so a shown one can only come from a check.
    void SetUp() override {
        CameraTest::SetUp();
        right = &ui->button("JumpRightButton", {1850, 540}, {100, 100}).gameObject();
        left = &ui->button("JumpLeftButton", {70, 540}, {100, 100}).gameObject();
        right->SetActive(false);
        left->SetActive(false);
        focus = &camObject->AddComponent<CameraFocus>();
        focus->buttonRight = right;
        focus->buttonLeft = left;
        glance = &camObject->AddComponent<BinocularsScript>();
        ui->frames();
    }
    CameraFocus* focus = nullptr;
    BinocularsScript* glance = nullptr;
    GameObject* right = nullptr;
    GameObject* left = nullptr;
};

// With the view at 20, the units at 27 and 31 are beyond the reach and 27 is the nearer; 25 is too
// close. Behind, 6 is 14 away and counts, while 12 is only 8 away.
TEST_F(CameraFocusTest, TheJumpButtonsShowForUnitsBeyondTheirReachAndHideOnceUsed) {
    setCamX(20);
    GameObject& ahead = unit("soldier_type1(Clone)", "left", {27, -2});
    unit("soldier_type1(Clone)", "left", {31, -2});
    unit("soldier_type1(Clone)", "left", {25, -2});  // only 5 ahead: not beyond the reach
    GameObject& behind = unit("soldier_type1(Clone)", "left", {6, -2});
    unit("soldier_type1(Clone)", "left", {12, -2});   // only 8 behind
    unit("soldier_type1(Clone)", "right", {60, -2});  // the enemy's do not count
    EXPECT_EQ(focus->FindRight(), &ahead);
    EXPECT_EQ(focus->FindLeft(), &behind);
    EXPECT_FALSE(right->activeSelf()) << "the first check comes after 3 s";
    stepSeconds(world(), 3.05);
    EXPECT_TRUE(right->activeSelf());
    EXPECT_TRUE(left->activeSelf());

    // A jump hides the button of its own direction and leaves the other one as it was.
    focus->MoveRight();
    EXPECT_EQ(follow->target.get(), &ahead);
    EXPECT_FALSE(right->activeSelf());
    EXPECT_TRUE(left->activeSelf());
    focus->MoveLeft();
    EXPECT_EQ(follow->target.get(), &behind);
    EXPECT_FALSE(left->activeSelf());

    // The view is now on the rear unit; the next check shows the right button again, and the
    // left one only once a unit is far enough behind.
    stepSeconds(world(), 4);
    EXPECT_TRUE(right->activeSelf());
    EXPECT_FALSE(left->activeSelf());
    // The view has settled near 6, so a unit at -9 is 15 behind it and brings the left button back
    // at the next check.
    unit("soldier_type1(Clone)", "left", {-9, -2});
    stepSeconds(world(), 3);
    EXPECT_TRUE(left->activeSelf());
}

TEST_F(CameraFocusTest, AJumpWithNothingToFindStillHidesItsButton) {
    // Shown by hand, since no unit exists that would make the check show it.
    right->SetActive(true);
    focus->MoveRight();
    EXPECT_FALSE(right->activeSelf());
    EXPECT_FALSE(follow->target);
}

TEST_F(CameraFocusTest, AGlanceFollowsTheNearestUnitForASecondThenTheViewStays) {
    GameObject& nearEnemy = unit("soldier_type1(Clone)", "right", {14, -2});
    unit("soldier_type1(Clone)", "right", {30, -2});
    cam->orthographicSize = 6.5f;  // a zoom the glance leaves alone
    glance->FocusRight();
    EXPECT_EQ(glance->target.get(), &nearEnemy);
    EXPECT_EQ(glance->trgt, "right");
    EXPECT_EQ(follow->target.get(), &nearEnemy);
    // The goal lies 4.6 to the left of the enemy, at 14 - 4.6 = 9.4. A glance at the player's own
    // side uses +4.6 instead.
    EXPECT_FLOAT_EQ(follow->offset.x, -4.6f);
    EXPECT_FALSE(closeButton->gameObject().activeSelf());
    // The two waits bracket the end of the glance: at 0.95 s it still follows, at 1.05 s it has
    // let go.
    stepSeconds(world(), 0.95);
    const float during = camX();
    EXPECT_GT(during, 5) << "moving towards 4.6 left of the enemy";
    stepSeconds(world(), 0.1);
    EXPECT_FALSE(follow->target);
    // The offset is cleared together with the target, or the next follow would aim beside its
    // unit.
    EXPECT_FLOAT_EQ(follow->offset.x, 0);
    const float after = camX();
    stepSeconds(world(), 1);
    EXPECT_FLOAT_EQ(camX(), after);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 6.5f);

    GameObject& own = unit("soldier_type1(Clone)", "left", {-3, -2});
    glance->FocusLeft();
    EXPECT_EQ(follow->target.get(), &own);
    EXPECT_FLOAT_EQ(follow->offset.x, 4.6f);
}

TEST_F(CameraFocusTest, AGlanceWithNoUnitOfThatSideDoesNothing) {
    glance->FocusRight();
    EXPECT_FALSE(glance->target);
    EXPECT_FALSE(follow->target);
    // A glance that never began must not leave its timed end pending.
    EXPECT_FALSE(glance->IsInvoking("StopFocus"));
}

}  // namespace
}  // namespace tv::test
