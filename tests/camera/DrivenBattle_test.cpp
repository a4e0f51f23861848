// The battle scene as a person plays it, through the pointer only: deploy a squad, tap a soldier,
// watch the camera follow it, halt it and send it on, then drag the view to the enemy's base.
#include "battle/GameManager.h"
#include "camera/BinocularsScript.h"
#include "camera/CameraFocus.h"
#include "camera/CameraFollow.h"
#include "camera/ClickDetector.h"
#include "camera/DesktopControls.h"
#include "camera/DragCamMenu.h"
#include "camera/OffscreenFireMarker.h"
#include "combat/SoldierScript.h"
#include "platform/assets/Assets.h"
#include "platform/assets/SceneFiles.h"
#include "platform/audio/Audio.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"
#include "support/ShippedScenes.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace tv {
namespace {

// Each test has a world of its own, but the settings store and Input are static, so SetUp fills
// the store before the scenes are opened. Gestures are built in layers: press and release inject
// events and step one frame, tap joins the two, and click and dragBy work out the points.
class DrivenBattleTest : public ::testing::Test {
protected:
    void SetUp() override {
        SettingsStore::openInMemory();
        SettingsStore::SetString("Slot1", "Soldier_Type1");
        SettingsStore::SetInt("ActiveLevel", 1);
        ASSERT_TRUE(test::openShippedScenes(world, scenes));
    }
    void TearDown() override { test::closeShippedScenes(); }

    // Inactive objects too: the path is looked up below its root.
    GameObject& at(const std::string& path) {
        // The whole path is tried first. If that fails, "Canvas/Slots/Slot1" is split at its first
        // slash: "Canvas" is found in the world and "Slots/Slot1" below it. A name without a slash
        // gets no second try. A miss throws with the path in the message, so callers can use the
        // reference unchecked.
        GameObject* go = world.Find(path);
        const size_t slash = path.find('/');
        if (!go && slash != std::string::npos) {
            if (GameObject* root = world.Find(path.substr(0, slash))) go = root->find(path.substr(slash + 1));
        }
        if (!go) throw std::runtime_error("no object " + path);
        return *go;
    }
    // A fixed step, so the outcome depends on the number of frames and not on the speed of the
    // machine.
    void frame() { world.step(1.0f / 60); }
    // The move comes before the press, so the pointer is already in place when it goes down; both
    // events belong to one frame.
    void press(Vec2 p) {
        Input::injectPointer(PointerAction::Move, p);
        Input::injectPointer(PointerAction::Down, p);
        frame();
    }
    void release(Vec2 p) {
        Input::injectPointer(PointerAction::Up, p);
        frame();
    }
    void tap(Vec2 p) {
        press(p);
        release(p);
    }
    // The extra frame comes before the rectangle is read, so a control that was only just shown or
    // moved has had a chance to be laid out.
    void click(GameObject& control) {
        frame();
        tap(rectOf(control).screenRect().center());
    }
    void dragBy(Vec2 from, Vec2 by) {
        press(from);
        // Eight equal moves, one a frame: a drag of -1000 goes 125 pixels at a time, and the
        // release comes at the point of the last move.
        for (int i = 1; i <= 8; ++i) {
            Input::injectPointer(PointerAction::Move, from + by * (float(i) / 8));
            frame();
        }
        release(from + by);
    }
    Vec2 screenOf(const GameObject& go) const {
        const Vec3 s = Camera::main()->WorldToScreenPoint(go.transform().position());
        return {s.x, s.y};
    }
    bool overControl(Vec2 p) const {
        for (const RaycastResult& hit : EventSystem::current()->RaycastAll(p)) {
            if (hit.gameObject && hit.gameObject->activeInHierarchy()) return true;
        }
        return false;
    }
    float camX() const { return Camera::main()->transform().position().x; }

    World world;
    SceneFiles scenes;
};

TEST_F(DrivenBattleTest, DeployTapFollowStopMoveAndDragToTheEnemyBase) {
    ASSERT_TRUE(world.loadSceneNow("MainScene"));
    // The components of the loaded scene get one frame to start before the instances are read.
    frame();
    GameManager* gm = GameManager::instance.get();
    ASSERT_NE(gm, nullptr);
    ASSERT_NE(CameraFollow::instance.get(), nullptr);
    DragCamMenu* drag = Camera::main()->gameObject().GetComponent<DragCamMenu>();
    ASSERT_NE(drag, nullptr);

    click(at("Canvas/Slots/Slot1"));
    test::stepSeconds(world, 2.5);
    // A soldier in the open: a point on it that no control covers (the bases' buttons stand near).
    GameObject* tapped = nullptr;
    Vec2 onUnit{-1, -1};
    for (GameObject* go : world.FindGameObjectsWithTag("left")) {
        // The first fit is kept and later objects are passed over. Asking for both the selection
        // child and the script leaves out other things that carry the "left" tag.
        if (tapped || !go->find("selection") || !go->GetComponent<SoldierScript>()) continue;
        // Pixels above the unit's own position; 40 is tried only if a control covers the point at
        // 20.
        for (float up : {20.0f, 40.0f, 5.0f, 60.0f}) {
            const Vec2 p = screenOf(*go) + Vec2{0, up};
            if (overControl(p)) continue;
            tapped = go;
            onUnit = p;
            break;
        }
    }
    ASSERT_NE(tapped, nullptr) << "the slot deployed a squad, and a soldier stands in the open";
    EXPECT_FALSE(CameraFollow::instance->target) << "infantry does not take the camera by itself";

    tap(onUnit);
    // The squad's soldiers stand close together: the tap takes whichever is nearest to it.
    ASSERT_TRUE(gm->SelectedObject);
    // From here on the test works with the unit the game selected, which need not be the one aimed
    // at. The distance of 1.5 below only shows that it comes from the same group.
    GameObject& unit = *gm->SelectedObject;
    SoldierScript* soldier = unit.GetComponent<SoldierScript>();
    ASSERT_NE(soldier, nullptr);
    EXPECT_LT(std::fabs(unit.transform().position().x - tapped->transform().position().x), 1.5f);
    EXPECT_TRUE(unit.find("selection")->activeSelf());
    EXPECT_EQ(CameraFollow::instance->target.get(), &unit);
    EXPECT_TRUE(gm->CloseCamButton->activeSelf());

    click(at("Canvas/Orders/ButtonStop"));
    EXPECT_FALSE(soldier->moveOrder);
    EXPECT_EQ(CameraFollow::instance->target.get(), &unit) << "an order button does not end the follow";
    test::stepSeconds(world, 2);
    const float stoppedAt = unit.transform().position().x;
    // The soldier may stand nearer to the map's end than the view can go, so the camera is
    // compared with the limited x and not with the soldier's own.
    EXPECT_NEAR(camX(), drag->limited(stoppedAt), 0.3f) << "the camera is on the halted soldier";

    click(at("Canvas/Orders/ButtonMove"));
    EXPECT_TRUE(soldier->moveOrder);
    // The soldier is walking now and the camera may trail it a little, which the tolerance of 0.5
    // allows for.
    test::stepSeconds(world, 3);
    EXPECT_GT(unit.transform().position().x, stoppedAt + 0.5f) << "sent on, it advances";
    EXPECT_NEAR(camX(), drag->limited(unit.transform().position().x), 0.5f) << "and the camera goes with it";

    // The view dragged to the enemy's end: a press on the field ends the follow, the drags stop at
    // the limit 4.4 inside the last ground piece, from where the enemy's base is in view.
    GameObject* last = world.FindWithTag("lastmap");
    ASSERT_NE(last, nullptr);
    // The limit is worked out from the tagged object: with the last piece at x 40 it would be 40 -
    // 4.4 = 35.6.
    EXPECT_FLOAT_EQ(drag->rightLimit, last->transform().position().x - DragCamMenu::kMapMargin);
    // Stops as soon as the limit is reached. The cap of 40 makes a view that does not move fail
    // the checks below, where an open loop would hang.
    for (int i = 0; i < 40 && camX() < drag->rightLimit; ++i) {
        // A row of open field for this drag: the bases' own buttons move with the view.
        Vec2 field{-1, -1};
        for (float y : {650.0f, 720.0f, 600.0f, 780.0f, 560.0f, 840.0f}) {
            // The press at x 1500 and the release at x 500 must both miss the controls. If none of
            // the six rows will do, the assertion below ends the test, since a drag from (-1, -1)
            // would prove nothing.
            if (!overControl({1500, y}) && !overControl({500, y})) {
                field = {1500, y};
                break;
            }
        }
        ASSERT_GE(field.y, 0) << "no open field to drag on";
        dragBy(field, {-1000, 0});
    }
    EXPECT_FALSE(CameraFollow::instance->target);
    EXPECT_FALSE(gm->CloseCamButton->activeSelf());
    EXPECT_FLOAT_EQ(camX(), drag->rightLimit);
    GameObject* enemyFlag = world.FindWithTag("rightflag");
    ASSERT_NE(enemyFlag, nullptr);
    // Viewport x runs from 0 at the left edge to 1 at the right, so a value between them puts the
    // flag within the width of the view.
    const Vec3 flagOnScreen = Camera::main()->WorldToViewportPoint(enemyFlag->transform().position());
    EXPECT_GT(flagOnScreen.x, 0);
    EXPECT_LT(flagOnScreen.x, 1);
    EXPECT_EQ(gm->SelectedObject.get(), &unit) << "drags select nothing";
}

TEST_F(DrivenBattleTest, TheJumpGlanceAndCloseButtonsOfTheSceneReachTheCamera) {
    ASSERT_TRUE(world.loadSceneNow("MainScene"));
    frame();
    GameObject& camera = Camera::main()->gameObject();
    for (const char* type : {"CameraFollow", "DragCamMenu", "ClickDetector", "CameraFocus",
                             "BinocularsScript", "DesktopControls", "OffscreenFireMarker"}) {
        // Two different failures are told apart: no type info means the name is not registered, no
        // component means the scene's camera does not carry it.
        const TypeInfo* info = TypeRegistry::find(type);
        ASSERT_NE(info, nullptr) << type;
        EXPECT_NE(findComponentOfType(camera, *info), nullptr) << type;
    }
    auto* focus = camera.GetComponent<CameraFocus>();
    // These compare addresses, so the scene's references must lead to these very objects and not
    // to others of the same name. The jump button is inactive at this point, which is why the
    // lookup below the root is needed.
    EXPECT_EQ(focus->buttonLeft.get(), &at("Canvas/JumpLeftButton"));
    EXPECT_EQ(focus->buttonRight.get(), &at("Canvas/JumpRightButton"));
    auto* markers = camera.GetComponent<OffscreenFireMarker>();
    EXPECT_EQ(markers->leftMarker.get(), &at("Canvas/FireMarkerLeft"));
    EXPECT_EQ(markers->rightMarker.get(), &at("Canvas/FireMarkerRight"));
    EXPECT_FALSE(at("Canvas/JumpLeftButton").activeSelf());

    click(at("Canvas/Slots/Slot1"));
    test::stepSeconds(world, 2.5);
    click(at("Canvas/GlanceLeftButton"));
    // A glance is a follow that ends by itself: the target is there right after the click and gone
    // 1.1 seconds later, with no further input.
    GameObject* glanced = CameraFollow::instance->target.get();
    ASSERT_NE(glanced, nullptr);
    EXPECT_EQ(glanced->tag(), "left");
    EXPECT_FALSE(at("Canvas/CloseCamButton").activeSelf()) << "a glance shows no close button";
    test::stepSeconds(world, 1.1);
    EXPECT_FALSE(CameraFollow::instance->target);

    // Far from the squad, the left jump button comes at the next check and takes the view back.
    DragCamMenu* drag = camera.GetComponent<DragCamMenu>();
    // Setting the position directly stands in for the drags. The 3.1 seconds that follow have to
    // be long enough for the check to come round.
    camera.transform().setPosition({drag->rightLimit, GameManager::kCameraHeight, -10});
    test::stepSeconds(world, 3.1);
    GameObject& jumpLeft = at("Canvas/JumpLeftButton");
    ASSERT_TRUE(jumpLeft.activeSelf());
    click(jumpLeft);
    // Unlike the glance, the jump brings up the close button, and the follow is ended here by
    // clicking it. The jump button hides itself once used.
    ASSERT_TRUE(CameraFollow::instance->target);
    EXPECT_EQ(CameraFollow::instance->target->tag(), "left");
    EXPECT_FALSE(jumpLeft.activeSelf());
    GameObject& close = at("Canvas/CloseCamButton");
    EXPECT_TRUE(close.activeSelf());
    click(close);
    EXPECT_FALSE(CameraFollow::instance->target);
    EXPECT_FALSE(close.activeSelf());
}

}  // namespace
}  // namespace tv
