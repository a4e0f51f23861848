// Aiming the target marker on the battlefield is not a tap on a unit: its release selects nothing
// and the view stays on the aim.
#include "camera/CameraTestWorld.h"
#include "machines/TargetScript.h"
#include "production/CreateManagerScript.h"

namespace tv::test {
namespace {

class MarkerSelectionTest : public CameraTest {
protected:
    void SetUp() override {
        CameraTest::SetUp();
        factory = &world().CreateGameObject("CreateManager").AddComponent<CreateManagerScript>();
        ui->frames();
        factory->firstmappos = {-20, -2.6f, 0};
        factory->lastmappos = {40, -2.6f, 0};
    }
    TargetScript& openMarker() {
        TargetScript& m = world().CreateGameObject("Target").AddComponent<TargetScript>();
        ui->frames();
        return m;
    }

    CreateManagerScript* factory = nullptr;
};

TEST_F(MarkerSelectionTest, AimingNearAnOwnUnitNeitherSelectsItNorFollowsIt) {
    GameObject& tank = unit("tank_type1(Clone)", "left", {3, -2.6f});
    TargetScript& marker = openMarker();
    const Vec2 aim = screenOf({3.2f, -1});
    tap(aim);
    EXPECT_NEAR(marker.transform().position().x, 3.2f, 0.05f);
    EXPECT_FALSE(gm->SelectedObject);
    EXPECT_FALSE(follow->target);
    EXPECT_FALSE(tank.find("selection")->activeSelf());

    marker.gameObject().SetActive(false);
    ui->frames();
    tap(aim);
    EXPECT_EQ(gm->SelectedObject.get(), &tank) << "with the marker closed a tap selects again";
}

}  // namespace
}  // namespace tv::test
