/*
 * Draws sprites from known assets and compares single pixels, bounds and the fields that prefab
 * data sets. In the drawing tests RenderAssets supplies the Test pictures, f.sprite adds a
 * SpriteRenderer to the fixture's world, and f.draw must run after the last change and before f.at
 * reads a pixel. With the default camera a world point (x, y) lands at pixel (200 + 100x, 100 -
 * 100y), so up in the world is a smaller y in the picture. The last two tests load prefabs from
 * JSON and draw nothing.
 */
#include "platform/render/RenderTestSupport.h"

namespace tv {
namespace {

using test::DrawFixture;
using test::kBlack;
using test::kBlue;
using test::kGreen;
using test::kRed;
using test::kWhite;
using test::near;
using test::RenderAssets;
using test::Rgba;

// The default view has 100 pixels per unit with the origin at pixel (200, 100).
TEST(SpriteRenderer, ASpriteAtAKnownWorldPositionLandsOnTheExpectedPixels) {
    RenderAssets assets;
    struct Case {
        Vec3 position;
        Vec2 camera;
        int left, top;  // the 100×100 red square's expected top-left pixel
    };
    // Second case: the centre (1, 0.5) is pixel (300, 50), less half of 100 each way gives (250,
    // 0). Last case: the camera at (-0.5, 0.25) moves the origin to pixel (250, 125), so the
    // square starts at (200, 75).
    const Case cases[] = {
        {{0, 0, 0}, {0, 0}, 150, 50},         {{1, 0.5f, 0}, {0, 0}, 250, 0},
        {{-1.2f, -0.3f, 0}, {0, 0}, 30, 80},  {{1, 0.5f, 0}, {1, 0.5f}, 150, 50},  // the camera follows
        {{0, 0, 0}, {-0.5f, 0.25f}, 200, 75},
    };
    for (const Case& c : cases) {
        DrawFixture f;
        f.camera->transform().setPosition({c.camera.x, c.camera.y, -10});
        f.sprite("Test/red", c.position);
        f.draw();
        SCOPED_TRACE(::testing::Message() << "sprite at " << c.position.x << ", " << c.position.y);
        // Just inside each corner, and just outside each edge.
        for (auto [x, y] : {std::pair{c.left + 2, c.top + 2},
                            {c.left + 97, c.top + 2},
                            {c.left + 2, c.top + 97},
                            {c.left + 97, c.top + 97}}) {
            if (x < 0 || y < 0 || x >= 400 || y >= 200) continue;
            EXPECT_TRUE(near(f.at(x, y), kRed)) << "inside at " << x << "," << y << ": " << f.at(x, y);
        }
        for (auto [x, y] : {std::pair{c.left - 3, c.top + 50},
                            {c.left + 103, c.top + 50},
                            {c.left + 50, c.top - 3},
                            {c.left + 50, c.top + 103}}) {
            // The sprite at (1, 0.5) touches the top of the view, so its probe above would be at y
            // = -3, outside the picture.
            if (x < 0 || y < 0 || x >= 400 || y >= 200) continue;
            EXPECT_TRUE(near(f.at(x, y), kBlack)) << "outside at " << x << "," << y << ": " << f.at(x, y);
        }
    }
}

// On screen the 2×1 units are 200×100 pixels, and with the pivot on pixel (200, 100) they cover x
// 200..400, y 0..100. The red probes sit 5 pixels inside two opposite corners, the black ones 5
// pixels past the edges that meet at the pivot.
TEST(SpriteRenderer, PivotAndPixelsPerUnitComeFromTheMetadata) {
    RenderAssets assets;
    DrawFixture f;
    // 100×50 pixels at 50 per unit is 2×1 units, pivot at the bottom-left corner.
    SpriteRenderer& sr = f.sprite("Test/corner", {0, 0, 0});
    f.draw();
    EXPECT_TRUE(near(f.at(205, 5), kRed)) << f.at(205, 5);
    EXPECT_TRUE(near(f.at(395, 95), kRed)) << f.at(395, 95);
    EXPECT_TRUE(near(f.at(195, 50), kBlack)) << "nothing left of the pivot";
    EXPECT_TRUE(near(f.at(300, 105), kBlack)) << "nothing below the pivot";
    const Bounds b = sr.bounds();
    EXPECT_NEAR(b.center.x, 1, 1e-4);
    EXPECT_NEAR(b.center.y, 0.5, 1e-4);
    EXPECT_NEAR(b.size.x, 2, 1e-4);
    EXPECT_NEAR(b.size.y, 1, 1e-4);
}

// Each key counts only when the one before it ties: sortingOrder, then z with the smaller in
// front, then creation. Red is made first in every case, so a full tie goes to blue.
TEST(SpriteRenderer, DrawOrderThenDepthThenCreationOrder) {
    RenderAssets assets;
    struct Case {
        const char* what;
        int redOrder;
        float redZ;
        int blueOrder;
        float blueZ;
        Rgba onTop;
    };
    const Case cases[] = {
        {"higher order on top", 5, 0, 1, 0, kRed},
        {"higher order wins over nearer depth", 5, 3, 1, -3, kRed},
        {"lower order below", -2, 0, 0, 0, kBlue},
        {"same order: nearer (smaller z) on top", 0, -1, 0, 1, kRed},
        {"same order: farther below", 0, 2, 0, 1, kBlue},
        {"same order and depth: the later one on top", 0, 0, 0, 0, kBlue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawFixture f;
        SpriteRenderer& red = f.sprite("Test/red", {0, 0, c.redZ});
        // Red covers x 150..250 and blue 200..300, so x 175 shows red alone, 275 blue alone and
        // 225 whichever is on top.
        SpriteRenderer& blue = f.sprite("Test/blue", {0.5f, 0, c.blueZ});
        red.sortingOrder = c.redOrder;
        blue.sortingOrder = c.blueOrder;
        f.draw();
        EXPECT_TRUE(near(f.at(175, 100), kRed)) << "red alone";
        EXPECT_TRUE(near(f.at(275, 100), kBlue)) << "blue alone";
        EXPECT_TRUE(near(f.at(225, 100), c.onTop)) << "overlap shows " << f.at(225, 100);
    }
}

// A flag and a negative scale on one axis each mirror once, so together they cancel. A negative
// scale on the parent counts like one on the sprite itself.
TEST(SpriteRenderer, FlipsByFlagAndByNegativeScale) {
    RenderAssets assets;
    struct Case {
        const char* what;
        const char* sprite;
        bool flipX, flipY;
        Vec3 scale;
        float parentScaleX;
        Rgba first, second;  // left then right, or top then bottom
    };
    const Case cases[] = {
        {"plain", "Test/twotone", false, false, {1, 1, 1}, 1, kBlue, kGreen},
        {"flipX", "Test/twotone", true, false, {1, 1, 1}, 1, kGreen, kBlue},
        {"negative x scale", "Test/twotone", false, false, {-1, 1, 1}, 1, kGreen, kBlue},
        {"negative parent scale", "Test/twotone", false, false, {1, 1, 1}, -1, kGreen, kBlue},
        {"flipX and negative scale cancel", "Test/twotone", true, false, {-1, 1, 1}, 1, kBlue, kGreen},
        {"plain upright", "Test/topbottom", false, false, {1, 1, 1}, 1, kRed, kWhite},
        {"flipY", "Test/topbottom", false, true, {1, 1, 1}, 1, kWhite, kRed},
        {"negative y scale", "Test/topbottom", false, false, {1, -1, 1}, 1, kWhite, kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawFixture f;
        GameObject& parent = f.world.CreateGameObject("Parent");
        parent.transform().setLocalScale({c.parentScaleX, 1, 1});
        SpriteRenderer& sr = f.sprite(c.sprite, {0, 0, 0});
        sr.gameObject().setParent(&parent);
        // Set after the parent, so the case's value holds whatever setParent did to the local
        // scale.
        sr.gameObject().transform().setLocalScale(c.scale);
        sr.flipX = c.flipX;
        sr.flipY = c.flipY;
        f.draw();
        // The probes must lie along the axis on which the picture changes colour; along the other
        // a flip would not show.
        const bool horizontal = std::string(c.sprite) == "Test/twotone";
        // Both sprites are centred on the origin: twotone spans x 100..300, topbottom y 0..200.
        const Rgba a = horizontal ? f.at(150, 100) : f.at(200, 50);
        const Rgba b = horizontal ? f.at(250, 100) : f.at(200, 150);
        EXPECT_TRUE(near(a, c.first)) << a;
        EXPECT_TRUE(near(b, c.second)) << b;
    }
}

// Unflipped, the sprite covers x 200..400; mirrored about its left edge it covers 0..200. The
// bounds must follow the flag too: their centre goes from x 1 to -1.
TEST(SpriteRenderer, FlippingMirrorsAboutThePivot) {
    RenderAssets assets;
    DrawFixture f;
    // Pivot at the bottom-left: mirrored, the sprite extends to the left of its position.
    SpriteRenderer& sr = f.sprite("Test/corner", {0, 0, 0});
    sr.flipX = true;
    f.draw();
    EXPECT_TRUE(near(f.at(100, 50), kRed)) << f.at(100, 50);
    EXPECT_TRUE(near(f.at(300, 50), kBlack)) << f.at(300, 50);
    EXPECT_NEAR(sr.bounds().center.x, -1, 1e-4);
}

// Turned by 90 degrees, the 200×100 sprite covers x 150..250 and y 0..200, so x 130, inside it
// before the turn, shows background. The bounds stay aligned to the axes and swap their sides.
TEST(SpriteRenderer, RotatesCounterClockwiseAboutThePivot) {
    RenderAssets assets;
    DrawFixture f;
    SpriteRenderer& sr = f.sprite("Test/twotone", {0, 0, 0});
    sr.transform().setEulerAngles({0, 0, 90});
    f.draw();
    // A quarter turn to the left brings the left (blue) half below and the right (green) half above.
    EXPECT_TRUE(near(f.at(200, 150), kBlue)) << f.at(200, 150);
    EXPECT_TRUE(near(f.at(200, 50), kGreen)) << f.at(200, 50);
    EXPECT_TRUE(near(f.at(130, 100), kBlack)) << "the old width is gone";
    const Bounds b = sr.bounds();
    EXPECT_NEAR(b.size.x, 1, 1e-4);
    EXPECT_NEAR(b.size.y, 2, 1e-4);
}

// The sprites stand side by side without overlap, so each probe sees one of them over white. The
// colour multiplies the picture: white times (0, 1, 0) is green. Red at half alpha leaves red at
// 255 and brings green and blue to 127.5, hence 128 with a tolerance.
TEST(SpriteRenderer, ColourTintsAndAlphaBlends) {
    RenderAssets assets;
    DrawFixture f;
    f.camera->backgroundColor = Color::white();
    SpriteRenderer& a = f.sprite("Test/white", {-1, 0, 0});
    a.color = {0, 1, 0, 1};
    SpriteRenderer& b = f.sprite("Test/red", {1, 0, 0});
    b.color = {1, 1, 1, 0.5f};
    SpriteRenderer& hidden = f.sprite("Test/red", {0, 0, 0});
    hidden.color = {1, 1, 1, 0};
    f.draw();
    EXPECT_TRUE(near(f.at(100, 100), kGreen)) << f.at(100, 100);
    EXPECT_TRUE(near(f.at(300, 100), Rgba{255, 128, 128}, 4)) << "half red over white: " << f.at(300, 100);
    EXPECT_TRUE(near(f.at(200, 100), kWhite)) << "alpha 0 draws nothing";
}

TEST(SpriteRenderer, DisabledInactiveAndSpritelessRenderersDrawNothing) {
    RenderAssets assets;
    DrawFixture f;
    SpriteRenderer& off = f.sprite("Test/red", {-1, 0, 0});
    off.setEnabled(false);
    SpriteRenderer& inactive = f.sprite("Test/red", {0, 0, 0});
    inactive.gameObject().SetActive(false);
    SpriteRenderer& none = f.sprite("Test/red", {1, 0, 0});
    none.sprite = nullptr;
    // Blue covers x 300..400 and y 0..100, so the probe at (300, 100) lies just below it and still
    // tells whether the spriteless renderer drew anything.
    f.sprite("Test/blue", {1.5f, 0.5f, 0});
    f.draw();
    EXPECT_TRUE(near(f.at(100, 100), kBlack));
    EXPECT_TRUE(near(f.at(200, 100), kBlack));
    EXPECT_TRUE(near(f.at(300, 100), kBlack));
    EXPECT_TRUE(near(f.at(360, 40), kBlue)) << "the one that draws";
    EXPECT_EQ(f.render->lastDrawCount(), 1u);
}

// The view spans x -2..2 and y -1..1 in units. The sprite at x 2.45 starts at 1.95, pixel 395, so
// five columns show although its centre is outside: skipping must go by the whole extent.
TEST(SpriteRenderer, SpritesOutsideTheViewAreSkipped) {
    RenderAssets assets;
    DrawFixture f;
    f.sprite("Test/red", {0, 0, 0});
    f.sprite("Test/red", {40, 0, 0});
    f.sprite("Test/red", {0, -30, 0});
    f.sprite("Test/red", {2.45f, 0, 0});  // a sliver still shows at the right edge
    f.draw();
    EXPECT_EQ(f.render->lastDrawCount(), 2u);
    EXPECT_TRUE(near(f.at(398, 100), kRed)) << f.at(398, 100);
}

// Twotone is 2×1 units; scaled by (-2, 0.5) it measures 4×0.5, the sign dropped. Around (3, -1)
// that spans x 1..5 and y -1.25..-0.75.
TEST(SpriteRenderer, BoundsFollowPositionScaleAndPivot) {
    RenderAssets assets;
    DrawFixture f;
    SpriteRenderer& sr = f.sprite("Test/twotone", {3, -1, 2});
    sr.transform().setLocalScale({-2, 0.5f, 1});
    const Bounds b = sr.bounds();
    EXPECT_NEAR(b.center.x, 3, 1e-4);
    EXPECT_NEAR(b.center.y, -1, 1e-4);
    EXPECT_NEAR(b.center.z, 2, 1e-4);
    EXPECT_NEAR(b.size.x, 4, 1e-4);
    EXPECT_NEAR(b.size.y, 0.5, 1e-4);
    EXPECT_TRUE(b.Contains({4.9f, -0.8f, 2}));
    EXPECT_FALSE(b.Contains({5.1f, -1, 2}));
    // Without a sprite the bounds shrink to a point at the transform's position, not at the
    // world's origin.
    sr.sprite = nullptr;
    EXPECT_EQ(sr.bounds().size, Vec3(0, 0, 0));
    EXPECT_EQ(sr.bounds().center, Vec3(3, -1, 2));
}

// The sprite path differs in case from the file on purpose. The colour is RGBA in hex, so its last
// pair, 80, is alpha 128.
TEST(SpriteRenderer, PrefabDataSetsSpriteColourOrderAndFlip) {
    RenderAssets assets;
    assets.write("Prefabs/Test/Thing.prefab.json", R"({"name": "Thing", "components": [
        {"type": "SpriteRenderer", "sprite": "test/RED", "color": "#00FF0080", "sortingOrder": 7, "flipX": true}]})");
    GameObject* prefab = Assets::LoadPrefabStrict("Prefabs/Test/Thing");
    ASSERT_TRUE(prefab);
    World world;
    GameObject& copy = world.Instantiate(*prefab);
    auto* sr = copy.GetComponent<SpriteRenderer>();
    ASSERT_TRUE(sr);
    ASSERT_TRUE(sr->sprite);
    EXPECT_EQ(sr->sprite->name, "red") << "the file's own name, whatever case the path used";
    EXPECT_EQ(sr->sprite, Sprites::load("Test/red")) << "one sprite per asset";
    EXPECT_EQ(sr->sortingOrder, 7);
    EXPECT_TRUE(sr->flipX);
    EXPECT_NEAR(sr->color.g, 1, 1e-6);
    EXPECT_NEAR(sr->color.a, 128 / 255.0, 1e-3);
}

TEST(SpriteRenderer, AMissingSpriteInDataNamesTheFileAndField) {
    RenderAssets assets;
    assets.write(
        "Prefabs/Test/Broken.prefab.json",
        R"({"name": "Broken", "components": [{"type": "SpriteRenderer", "sprite": "Test/nothing"}]})");
    try {
        Assets::LoadPrefabStrict("Prefabs/Test/Broken");
        // FAIL returns from the test, so a load that throws nothing cannot pass.
        FAIL() << "expected a data error";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("Broken.prefab.json"), std::string::npos) << e.what();
        // A JSON Pointer into the prefab: the first component's sprite field.
        EXPECT_EQ(e.pointer(), "/components/0/sprite");
        EXPECT_NE(std::string(e.what()).find("Test/nothing"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace tv
