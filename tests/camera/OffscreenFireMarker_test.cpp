/*
 * Checks the two edge markers that light up for enemy shots outside the view. The fixture gives
 * the component its markers, and the test places shots by layer and x, then steps game time to see
 * a marker come on, stay and go out.
 */
#include "camera/OffscreenFireMarker.h"

#include "camera/CameraTestWorld.h"

#include <gtest/gtest.h>

namespace tv::test {
namespace {

class OffscreenFireMarkerTest : public CameraTest {
protected:
    void SetUp() override {
        CameraTest::SetUp();
        left = &ui->element("FireMarkerLeft", {40, 500}, {72, 72});
        right = &ui->element("FireMarkerRight", {1880, 500}, {72, 72});
        markers = &camObject->AddComponent<OffscreenFireMarker>();
        markers->leftMarker = left;
        markers->rightMarker = right;
        ui->frames();
    }
    // All shots share one name and tag, so only the layer tells whose fire it is.
    GameObject& shot(float x, const char* layer) {
        GameObject& go = world().CreateGameObject("bullet(Clone)");
        go.setTag("bullet");
        go.setLayer(std::string_view(layer));
        go.transform().setPosition({x, -1.5f, 0});
        return go;
    }
    OffscreenFireMarker* markers = nullptr;
    GameObject* left = nullptr;
    GameObject* right = nullptr;
};

TEST_F(OffscreenFireMarkerTest, EnemyFireBeyondAnEdgeLightsThatEdgeForASecond) {
    EXPECT_FALSE(left->activeSelf());
    EXPECT_FALSE(right->activeSelf());
    // Half the view's width in world units: a size of 5 at 16:9 would give about 8.9.
    const float half = cam->orthographicSize * cam->aspect();
    GameObject& beyondRight = shot(half + 2, "bulletright");
    shot(half - 2, "bulletright");  // in view: no marker for it
    shot(-half - 3, "bulletleft");  // the player's own fire: never
    ui->frames();
    EXPECT_TRUE(right->activeSelf());
    EXPECT_FALSE(left->activeSelf());

    Destroy(beyondRight);
    // 0.9 and then 0.2 seconds fall on either side of the one second.
    stepSeconds(world(), 0.9);
    EXPECT_TRUE(right->activeSelf()) << "kept lit a while after the last shot";
    stepSeconds(world(), 0.2);
    EXPECT_FALSE(right->activeSelf());

    // The edge is chosen by where the shot is; "right" in the layer name is only its side.
    shot(-half - 1, "bombright");
    ui->frames();
    EXPECT_TRUE(left->activeSelf());
    setCamX(-half - 1);  // the view turns to it: the shot is in sight now
    stepSeconds(world(), 1.1);
    EXPECT_FALSE(left->activeSelf());
}

}  // namespace
}  // namespace tv::test
