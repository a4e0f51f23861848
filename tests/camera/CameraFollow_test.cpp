/*
 * Checks the follower together with the battle controller that sets its zoom and shift. FollowCam
 * records a target, raises the view for heavy units and shows the close button; the fixed updates
 * then slide the camera along x by a share of the remaining distance. CameraResize starts a zoom
 * of about a second and sets the offset, and CameraReset or CloseCam leads back to the standard
 * view. A running zoom blocks further zoom requests, so the cases step past its end before they
 * ask for another. The stored CameraOff setting suspends the movement without forgetting the
 * target.
 */
#include "camera/CameraFollow.h"

#include "camera/CameraTestWorld.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tv::test {
namespace {

using CameraFollowTest = CameraTest;

TEST_F(CameraFollowTest, TheFollowSlidesAlongXOnlyAnEighthOfTheWayEachStep) {
    GameObject& soldier = unit("soldier_type1(Clone)", "left", {16, -2});
    follow->FollowCam(&soldier);
    const float before = camX();
    // Called directly to get exactly one step: from 0 towards 16 the camera moves 16 * 0.125 = 2.
    follow->FixedUpdate();
    EXPECT_NEAR(camX(), before + (16 - before) * 0.125f, 1e-3f);
    EXPECT_FLOAT_EQ(camY(), GameManager::kCameraHeight);
    stepSeconds(world(), 3);
    EXPECT_NEAR(camX(), 16, 0.01f);
    EXPECT_FLOAT_EQ(camY(), GameManager::kCameraHeight) << "the follow keeps the height";
    EXPECT_FLOAT_EQ(camObject->transform().position().z, -10);
}

// The goal is 8 + 2 = 10 on x, with height and depth taken from the camera and not from the target
// or offset. The share is clamped to 0..1, so -3 stays at 0 and 7 lands on 10 without passing it.
TEST_F(CameraFollowTest, FollowStepClampsTheShareAndKeepsHeightAndDepth) {
    struct Case {
        float speed, expectX;
    } cases[] = {{0.125f, 1.25f}, {0, 0}, {1, 10}, {-3, 0}, {7, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        Vec3 desired;
        const Vec3 at = followStep({0, 2, -10}, {8, -5, 3}, {2, 9, 9}, c.speed, desired);
        EXPECT_FLOAT_EQ(at.x, c.expectX);
        EXPECT_FLOAT_EQ(at.y, 2);
        EXPECT_FLOAT_EQ(at.z, -10);
        EXPECT_EQ(desired, Vec3(10, 2, -10));
    }
}

TEST_F(CameraFollowTest, TheCloseButtonEndsTheFollowAndRestoresHeightAndZoomWithinASecond) {
    GameObject& plane = unit("aircraft_type4(Clone)", "left", {10, 4});
    follow->FollowCam(&plane);
    gm->CameraResize(5.1f, 8.5f);
    // Checked before any frame is stepped: the raise happens at once in FollowCam and does not
    // ease in.
    EXPECT_FLOAT_EQ(camY(), GameManager::kCameraHeight + 2) << "heavy aircraft raise the view by 2";
    EXPECT_TRUE(closeButton->gameObject().activeSelf());
    stepSeconds(world(), 4);
    EXPECT_NEAR(cam->orthographicSize, 5.1f, 0.01f);
    EXPECT_NEAR(camX(), 18.5f, 0.05f) << "the goal lies 8.5 ahead of the unit";

    ui->frames();  // lays the shown button out
    tap(centreOf(*closeButton));
    EXPECT_FALSE(follow->target);
    EXPECT_FALSE(closeButton->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(camY(), GameManager::kCameraHeight);
    EXPECT_EQ(follow->offset, Vec3(0, 0, 0));
    // Slightly more than the one second the zoom takes, so it has finished by the check.
    stepSeconds(world(), 1.05);
    EXPECT_NEAR(cam->orthographicSize, kStartSize, 0.01f);
    EXPECT_FALSE(gm->zooming());
    const float x = camX();
    // The old target is moved far away; a follower that still held it would now drag the view
    // along.
    plane.transform().setPosition({30, 4, 0});
    stepSeconds(world(), 1);
    EXPECT_FLOAT_EQ(camX(), x) << "no follow after the close";
}

TEST_F(CameraFollowTest, TheZoomTakesItsTimeOnGameTimeAtAnyFrameRate) {
    for (float dt : {1.0f / 30, 1.0f / 60, 1.0f / 240}) {
        SCOPED_TRACE(dt);
        // Set back directly, or the second pass would start at 7.5 and have no way to go.
        cam->orthographicSize = kStartSize;
        gm->CameraResize(7.5f, 0);
        ASSERT_TRUE(gm->zooming());
        // From 5.5 to 7.5, half the time gives 6.5. The tolerance leaves room for the step of 1/30
        // s.
        stepSeconds(world(), 0.5, dt);
        EXPECT_NEAR(cam->orthographicSize, 6.5f, 0.15f) << "half way after half the time";
        stepSeconds(world(), 0.56, dt);
        EXPECT_FALSE(gm->zooming());
        EXPECT_NEAR(cam->orthographicSize, 7.5f, 0.03f);
    }
}

TEST_F(CameraFollowTest, AResetDuringAZoomOutLeavesTheZoomOut) {
    gm->CameraResize(7, 2);
    stepSeconds(world(), 0.3);
    // The zoom to 7 has run for 0.3 s, so the reset's own zoom is dropped and the size still ends
    // at 7. The offset is cleared regardless.
    gm->CameraReset();
    EXPECT_EQ(follow->offset.x, 0) << "the reset itself still clears the goal's shift";
    stepSeconds(world(), 2);
    EXPECT_NEAR(cam->orthographicSize, 7, 0.03f);
    gm->CameraResize(4, 0);  // a request while none runs goes through
    stepSeconds(world(), 0.2);
    gm->CameraResize(9, 0);  // dropped: a zoom is running
    stepSeconds(world(), 2);
    EXPECT_NEAR(cam->orthographicSize, 4, 0.03f);
    // Nothing is zooming any more, so this reset does bring the standard size back.
    gm->CameraReset();
    stepSeconds(world(), 1.1);
    EXPECT_NEAR(cam->orthographicSize, kStartSize, 0.03f);
}

TEST_F(CameraFollowTest, WithTheAutomaticCameraOffNothingShowsOrMovesUntilItIsOnAgain) {
    SettingsStore::SetInt("CameraOff", 1);
    GameObject& launcher = unit("ballistics_type5(Clone)", "left", {12, -2});
    follow->FollowCam(&launcher);
    EXPECT_FALSE(closeButton->gameObject().activeSelf()) << "the close button never shows";
    EXPECT_NEAR(camY(), GameManager::kCameraHeight + 1.3f, 1e-4f) << "the raise still happens";
    EXPECT_EQ(follow->target.get(), &launcher) << "the target is recorded";
    gm->CameraResize(5.3f, 2);
    stepSeconds(world(), 1.5);
    EXPECT_FLOAT_EQ(camX(), 0);
    EXPECT_FLOAT_EQ(cam->orthographicSize, kStartSize);
    // With the automatic camera off, closing has no effect either, so the target survives until
    // the setting changes.
    gm->CloseCam();
    EXPECT_EQ(follow->target.get(), &launcher);

    // The setting takes effect without a new FollowCam. The view settles at 12 and not 14, so the
    // shift of 2 requested while it was off was not kept.
    SettingsStore::SetInt("CameraOff", 0);
    stepSeconds(world(), 3);
    EXPECT_NEAR(camX(), 12, 0.05f) << "switched on again, the follow resumes";
}

TEST_F(CameraFollowTest, TheOperationsAreReachedByNameOnTheCameraAndTheController) {
    GameObject& drone = unit("drone_type1(Clone)", "left", {9, -1});
    world().FindWithTag("MainCamera")->SendMessage("FollowCam", &drone);
    EXPECT_EQ(follow->target.get(), &drone);
    EXPECT_TRUE(closeButton->gameObject().activeSelf());
    // A message carries one argument, so the Vec2 packs the size in x and the shift in y.
    gm->gameObject().SendMessage("CameraResize", Vec2{5.1f, 8.5f});
    EXPECT_FLOAT_EQ(follow->offset.x, 8.5f);
    stepSeconds(world(), 1.1);
    EXPECT_NEAR(cam->orthographicSize, 5.1f, 0.01f);
    world().FindWithTag("MainCamera")->SendMessage("StopFollowCam");
    EXPECT_FALSE(follow->target);

    GameObject& other = unit("soldier_type2(Clone)", "left", {3, -1});
    gm->gameObject().SendMessage("FollowCam", &other);
    EXPECT_EQ(follow->target.get(), &other);
    world().FindWithTag("MainCamera")->SendMessage("CameraResize", Vec2{6, 1});
    EXPECT_FLOAT_EQ(follow->offset.x, 1);

    log::Capture cap;
    // An argument of the wrong kind is logged and the call is not made, so the earlier target
    // stays.
    world().FindWithTag("MainCamera")->SendMessage("FollowCam", 3);
    EXPECT_TRUE(cap.contains("message 'FollowCam' to 'Main Camera' has argument 3 of the wrong kind"));
    EXPECT_EQ(follow->target.get(), &other);
}

TEST_F(CameraFollowTest, ASecondFollowerDestroysItselfAndTheFirstStaysLive) {
    GameObject& second = world().CreateGameObject("Second Camera");
    second.AddComponent<CameraFollow>();
    // A Ref turns null once its object is destroyed; the plain reference above must not be used
    // after the next frames.
    const Ref<GameObject> secondRef = &second;
    ui->frames();
    EXPECT_EQ(CameraFollow::instance.get(), follow);
    EXPECT_FALSE(secondRef) << "the second one is gone";
    GameObject& soldier = unit("soldier_type1(Clone)", "left", {5, -2});
    gm->SelectObject(&soldier);
    EXPECT_EQ(follow->target.get(), &soldier) << "a selection reaches the live follower";
}

// The raise is chosen from the object's name, including its "(Clone)" ending: types 4 and 5 of the
// aircraft give 2, the same types of the ballistics 1.3. A soldier of type 4 gives 0, so the
// number alone does not decide.
TEST_F(CameraFollowTest, TheRaiseDependsOnTheHeavyTypesOnly) {
    struct Case {
        const char* name;
        float raise;
    } cases[] = {{"aircraft_type4(Clone)", 2},      {"aircraft_type5(Clone)", 2},
                 {"aircraft_type3(Clone)", 0},      {"ballistics_type4(Clone)", 1.3f},
                 {"ballistics_type5(Clone)", 1.3f}, {"ballistics_type1(Clone)", 0},
                 {"soldier_type4(Clone)", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(CameraFollow::RaiseFor(c.name), c.raise);
    }
}

}  // namespace
}  // namespace tv::test
