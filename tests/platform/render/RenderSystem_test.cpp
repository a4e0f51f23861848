/*
 * Checks what the render system draws, in which order and when, by probing single pixels of a
 * software output. The drawing cases use a DrawFixture: they change the world, call draw(), and
 * probe the picture it read back with at(). That picture is a snapshot, so a change shows only
 * after another draw(). Cases about stepped frames, a missing camera or bare geometry build their
 * own world or backend instead.
 */
#include "platform/render/RenderTestSupport.h"

namespace tv {
namespace {

TEST(RenderSystem, OverlaysDrawAfterTheWorldInTheirOrder) {
    test::RenderAssets assets;
    test::DrawFixture f;
    f.sprite("Test/red", {0, 0, 0}).sortingOrder = 1000;
    std::vector<int> calls;
    f.render->addOverlay(10, [&](RenderBackend& b) {
        calls.push_back(10);
        b.fillRect({190, 90, 20, 20}, {0, 1, 0, 1});
    });
    // The returned id is kept to remove this overlay later. Its square spans x 150 to 249 and y 50
    // to 149, the green one only 190 to 209 and 90 to 109, so (200, 100) tells which is on top
    // while (160, 60) shows blue alone.
    const int blue = f.render->addOverlay(5, [&](RenderBackend& b) {
        calls.push_back(5);
        b.fillRect({150, 50, 100, 100}, {0, 0, 1, 1});
    });
    // Has the same order as the green overlay but logs 11, so the log can tell the two apart.
    f.render->addOverlay(10, [&](RenderBackend&) { calls.push_back(11); });
    f.draw();
    EXPECT_EQ(calls, (std::vector<int>{5, 10, 11})) << "lowest order first, ties in the order added";
    EXPECT_TRUE(test::near(f.at(200, 100), test::kGreen)) << "the last overlay on top";
    EXPECT_TRUE(test::near(f.at(160, 60), test::kBlue)) << "overlays cover even the highest sprite";

    f.render->removeOverlay(blue);
    // The log grows across frames, so it is emptied before the second draw.
    calls.clear();
    f.draw();
    EXPECT_EQ(calls, (std::vector<int>{10, 11}));
    EXPECT_TRUE(test::near(f.at(160, 60), test::kRed));
}

TEST(RenderSystem, AnOverlayClipIsResetForTheNext) {
    test::DrawFixture f;
    // Had this clip leaked into the next overlay, the white fill would stop at pixel 10 and the
    // probe at (300, 150) would stay black.
    f.render->addOverlay(0, [](RenderBackend& b) { b.setClip({0, 0, 10, 10}); });
    f.render->addOverlay(1, [](RenderBackend& b) {
        EXPECT_FALSE(b.clip().has_value());
        b.fillRect({0, 0, 400, 200}, {1, 1, 1, 1});
    });
    f.draw();
    EXPECT_EQ(f.at(300, 150), test::kWhite);
}

TEST(RenderSystem, WithoutABackendTheFrameDrawsNothing) {
    test::RenderAssets assets;
    World world;
    // No backend is passed, so stepping the world has nothing to draw on.
    auto& render = world.addSystem<RenderSystem>();
    int overlays = 0;
    render.addOverlay(0, [&](RenderBackend&) { ++overlays; });
    GameObject& go = world.CreateGameObject("S");
    go.AddComponent<SpriteRenderer>().sprite = Sprites::load("Test/red");
    test::stepFrames(world, 3);
    EXPECT_EQ(overlays, 0) << "headless frames stay cheap";
    EXPECT_EQ(render.lastDrawCount(), 0u);
}

TEST(RenderSystem, EveryFrameDrawingCanBeSwitchedOff) {
    test::RenderAssets assets;
    World world;
    auto& render = world.addSystem<RenderSystem>(SdlRenderBackend::createSoftware(40, 20));
    int overlays = 0;
    render.addOverlay(0, [&](RenderBackend&) { ++overlays; });
    test::stepFrames(world, 2);
    EXPECT_EQ(overlays, 2);
    render.setDrawEveryFrame(false);
    test::stepFrames(world, 2);
    // The counter isn't reset, so 2 means that the last two frames added nothing.
    EXPECT_EQ(overlays, 2);
    EXPECT_EQ(Screen::width(), 40) << "drawing tells the cameras the output's size";
}

TEST(RenderSystem, WithNoCameraTheOutputIsClearedBlack) {
    World world;
    auto& render = world.addSystem<RenderSystem>();
    auto backend = SdlRenderBackend::createSoftware(8, 8);
    // White first, so the black pixel can only come from render() itself.
    backend->clear({1, 1, 1, 1});
    render.render(world, *backend);
    SDL_Surface* s = backend->readPixels();
    EXPECT_EQ(test::pixel(s, 4, 4), test::kBlack);
    SDL_FreeSurface(s);
}

TEST(RenderSystem, GeometryDrawsColouredTriangles) {
    auto backend = SdlRenderBackend::createSoftware(20, 20);
    backend->clear(Color::black());
    // The long side runs along x + y = 20: (3, 3) sums to 6 and lies inside, (17, 17) sums to 34
    // and lies outside. With a null texture the vertex colours alone paint it.
    const Vertex v[] = {{{0, 0}, {1, 0, 0, 1}}, {{20, 0}, {1, 0, 0, 1}}, {{0, 20}, {1, 0, 0, 1}}};
    const int idx[] = {0, 1, 2};
    backend->drawGeometry(nullptr, v, idx);
    SDL_Surface* s = backend->readPixels();
    EXPECT_TRUE(test::near(test::pixel(s, 3, 3), test::kRed));
    EXPECT_EQ(test::pixel(s, 17, 17), test::kBlack) << "the other half of the square stays empty";
    SDL_FreeSurface(s);
}

// The draw list is kept as renderers come and go rather than searched for: what it draws must
// follow enabling, deactivating, destroying and a changed order between frames.
TEST(RenderSystem, TheDrawListFollowsRenderersBetweenFrames) {
    test::RenderAssets assets;
    test::DrawFixture f;
    SpriteRenderer& red = f.sprite("Test/red", {0, 0, 0}, "Red");
    SpriteRenderer& blue = f.sprite("Test/blue", {0, 0, 0}, "Blue");
    f.draw();
    EXPECT_EQ(f.at(200, 100), test::kBlue) << "equal order and depth: the later drawn on top";
    EXPECT_EQ(f.render->rendererCount(), 2u);

    red.sortingOrder = 1;
    f.draw();
    EXPECT_EQ(f.at(200, 100), test::kRed) << "a higher order set at run time";

    red.setEnabled(false);
    f.draw();
    EXPECT_EQ(f.at(200, 100), test::kBlue) << "a disabled renderer leaves the list";
    EXPECT_EQ(f.render->rendererCount(), 1u);
    red.setEnabled(true);
    f.draw();
    EXPECT_EQ(f.at(200, 100), test::kRed) << "and comes back in its place";

    // The camera sits at z -10, so red is now 15 away and blue 10. The order goes back to 0
    // because depth decides only between equal orders.
    red.transform().setPosition({0, 0, 5});
    red.sortingOrder = 0;
    f.draw();
    EXPECT_EQ(f.at(200, 100), test::kBlue) << "moved farther away in depth: drawn first";

    blue.gameObject().SetActive(false);
    f.draw();
    EXPECT_EQ(f.at(200, 100), test::kRed);
    // Active again before Destroy, so that only the pending destruction can keep blue out of the
    // next picture.
    blue.gameObject().SetActive(true);
    Destroy(blue.gameObject());
    f.draw();
    EXPECT_EQ(f.at(200, 100), test::kRed) << "marked for destruction: not drawn in the same frame";
    // The count is checked only after a stepped frame, in which the world lets go of the destroyed
    // object.
    test::stepFrames(f.world, 1);
    EXPECT_EQ(f.render->rendererCount(), 1u);
    SpriteRenderer& late = f.sprite("Test/white", {0, 0, 0}, "Late");
    f.draw();
    EXPECT_EQ(f.at(200, 100), test::kWhite) << "a renderer made later joins the list";
    // White is still nearer than red at depth 5, yet red covers it: sorting order outranks depth.
    late.sortingOrder = -1;
    f.draw();
    EXPECT_EQ(f.at(200, 100), test::kRed);
}

}  // namespace
}  // namespace tv
