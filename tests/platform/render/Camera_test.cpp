#include "platform/render/RenderTestSupport.h"

namespace tv {
namespace {

TEST(Camera, WorldAndScreenPointsConvertBothWays) {
    test::DrawFixture f(800, 400, 2);  // 100 pixels per unit
    f.camera->transform().setPosition({3, 1, -10});
    EXPECT_FLOAT_EQ(f.camera->pixelsPerUnit(), 100);
    EXPECT_FLOAT_EQ(f.camera->aspect(), 2);
    struct Case {
        Vec3 world;
        Vec3 screen;  // from the bottom-left corner, y up; z in front of the camera
    };
    const Case cases[] = {
        {{3, 1, 0}, {400, 200, 10}}, {{4, 1, 0}, {500, 200, 10}}, {{3, 2.5f, 0}, {400, 350, 10}},
        {{-1, -1, 5}, {0, 0, 15}},   {{7, 3, 0}, {800, 400, 10}},
    };
    for (const Case& c : cases) {
        const Vec3 s = f.camera->WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 1e-3);
        EXPECT_NEAR(s.y, c.screen.y, 1e-3);
        EXPECT_NEAR(s.z, c.screen.z, 1e-3);
        const Vec3 w = f.camera->ScreenToWorldPoint(c.screen);
        EXPECT_NEAR(w.x, c.world.x, 1e-4);
        EXPECT_NEAR(w.y, c.world.y, 1e-4);
        EXPECT_NEAR(w.z, c.world.z, 1e-4);
    }
    const Vec3 v = f.camera->WorldToViewportPoint({5, 2, 0});
    EXPECT_NEAR(v.x, 0.75, 1e-5);
    EXPECT_NEAR(v.y, 0.75, 1e-5);
    const Vec3 back = f.camera->ViewportToWorldPoint({0.75f, 0.75f, 10});
    EXPECT_NEAR(back.x, 5, 1e-4);
    EXPECT_NEAR(back.y, 2, 1e-4);
}

TEST(Camera, ZoomFollowsTheOrthographicSizeAndTheOutput) {
    test::DrawFixture f(400, 200, 1);
    EXPECT_FLOAT_EQ(f.camera->pixelsPerUnit(), 100);
    f.camera->orthographicSize = 4;
    EXPECT_FLOAT_EQ(f.camera->pixelsPerUnit(), 25);
    Screen::setSize(800, 800);
    EXPECT_FLOAT_EQ(f.camera->pixelsPerUnit(), 100);
    EXPECT_FLOAT_EQ(f.camera->aspect(), 1);
}

TEST(Camera, TheMainCameraIsTheEnabledOneTaggedMainCamera) {
    World world;
    EXPECT_EQ(Camera::main(), nullptr);
    GameObject& other = world.CreateGameObject("Other");
    other.AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), nullptr) << "an untagged camera is not the main one";
    GameObject& a = world.CreateGameObject("A");
    a.setTag("MainCamera");
    Camera& ca = a.AddComponent<Camera>();
    GameObject& b = world.CreateGameObject("B");
    b.setTag("MainCamera");
    Camera& cb = b.AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), &ca) << "the first in creation order";
    ca.setEnabled(false);
    EXPECT_EQ(Camera::main(), &cb);
    cb.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST(Camera, TheBackgroundColourFillsTheView) {
    test::DrawFixture f(40, 20);
    f.camera->backgroundColor = {0, 0, 1, 1};
    f.draw();
    EXPECT_EQ(f.at(0, 0), test::kBlue);
    EXPECT_EQ(f.at(39, 19), test::kBlue);
}

}  // namespace
}  // namespace tv
