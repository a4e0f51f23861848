#include "platform/render/RenderTestSupport.h"

#include <vector>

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

// A portrait output shows the view letterboxed: a centred band of the full width at the camera's
// narrowest aspect, black bars above and below, and nothing of the world drawn in the bars.
TEST(Camera, AnOutputNarrowerThanTheMinimumAspectIsLetterboxed) {
    test::DrawFixture f(200, 400, 2);
    f.camera->minimumAspect = 4.0f / 3.0f;
    f.camera->backgroundColor = {0, 0, 1, 1};
    const RectI band = f.camera->pixelRect();
    EXPECT_EQ(band, (RectI{0, 125, 200, 150}));
    EXPECT_FLOAT_EQ(f.camera->aspect(), 4.0f / 3.0f);
    EXPECT_FLOAT_EQ(f.camera->pixelsPerUnit(), 37.5f);
    EXPECT_FLOAT_EQ(f.camera->halfWidth(), 2 * 4.0f / 3.0f);
    // Points convert both ways through the band, and its corners are the viewport's.
    for (const Vec3 world : {Vec3(0, 0, 0), Vec3(1.5f, -1, 0), Vec3(-2.6f, 1.9f, 0)}) {
        const Vec3 s = f.camera->WorldToScreenPoint(world);
        const Vec3 back = f.camera->ScreenToWorldPoint(s);
        EXPECT_NEAR(back.x, world.x, 1e-4);
        EXPECT_NEAR(back.y, world.y, 1e-4);
    }
    const Vec3 corner = f.camera->ViewportToWorldPoint({1, 1, 0});
    EXPECT_NEAR(f.camera->WorldToScreenPoint(corner).y, 275, 1e-3);
    EXPECT_NEAR(f.camera->WorldToViewportPoint({0, 0, 0}).y, 0.5f, 1e-5);

    std::vector<uint8_t> white(2 * 20 * 4, 255);
    // A white post 1 unit wide and 10 high, through the bars: drawn only inside the band.
    GameObject& go = f.world.CreateGameObject("Tall");
    auto& tall = go.AddComponent<SpriteRenderer>();
    tall.sprite = Sprite::fromPixels("tall", PixelView{2, 20, 2 * 4, white.data()}, 2);
    f.draw();
    EXPECT_EQ(f.at(100, 200), (test::Rgba{255, 255, 255, 255})) << "the middle of the band";
    EXPECT_EQ(f.at(10, 200), test::kBlue) << "the band takes the camera's background";
    EXPECT_EQ(f.at(100, 100), (test::Rgba{0, 0, 0, 255})) << "the bar above";
    EXPECT_EQ(f.at(100, 300), (test::Rgba{0, 0, 0, 255})) << "the bar below";

    // Wide enough: the view fills the output again.
    Screen::setSize(400, 200);
    EXPECT_EQ(f.camera->pixelRect(), (RectI{0, 0, 400, 200}));
}

}  // namespace
}  // namespace tv
