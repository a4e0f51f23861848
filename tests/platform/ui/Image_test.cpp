#include "platform/render/RenderBackend.h"
#include "platform/render/RenderTestSupport.h"
#include "platform/render/detail/SdlRenderBackend.h"
#include "platform/ui/Text.h"
#include "platform/ui/UITestKit.h"

#include <SDL.h>

#include <cmath>
#include <vector>

namespace tv {
namespace {

using test::UIWorld;

// Draws the interface into a software surface of the screen's size and counts white pixels.
struct Shot {
    SDL_Surface* s = nullptr;
    ~Shot() { SDL_FreeSurface(s); }
    int lit(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) n += test::pixel(s, x, y).r > 127;
        }
        return n;
    }
};

void render(UIWorld& ui, Shot& shot, int w, int h) {
    auto backend = SdlRenderBackend::createSoftware(w, h);
    ASSERT_TRUE(backend);
    backend->clear(Color::black());
    UISystem::of(ui.world)->paint(ui.world, *backend);
    shot.s = backend->readPixels();
    ASSERT_TRUE(shot.s);
}

TEST(Image, AFilledImageCoversItsFillOfTheRectangle) {
    struct Case {
        Image::FillMethod method;
        int origin;
        float fill;
        // The expected share of the 200×200 square, and a probe that must be lit (or dark).
        float share;
        int px, py;
        bool probeLit;
    };
    using M = Image::FillMethod;
    const Case cases[] = {
        {M::Horizontal, 0, 0.25f, 0.25f, 110, 200, true},  // from the left: x 100..150
        {M::Horizontal, 0, 0.25f, 0.25f, 160, 200, false},
        {M::Horizontal, 1, 0.25f, 0.25f, 290, 200, true},  // from the right
        {M::Vertical, 0, 0.25f, 0.25f, 200, 290, true},    // from the bottom (screen rows grow down)
        {M::Vertical, 1, 0.5f, 0.5f, 200, 110, true},      // from the top
        {M::Radial360, 0, 0.25f, 0.25f, 140, 260,
         true},  // clockwise from the bottom: the bottom-left quarter
        {M::Radial360, 0, 0.25f, 0.25f, 260, 140, false},
        {M::Radial360, 2, 0.75f, 0.75f, 260, 260, true},
        {M::Horizontal, 0, -0.4f, 0.0f, 110, 200, false},  // negative: empty
        {M::Radial360, 0, 1.5f, 1.0f, 105, 105, true},     // above one: full
    };
    for (const Case& c : cases) {
        UIWorld ui;
        auto& canvas = *ui.canvas->GetComponent<Canvas>();
        canvas.referenceResolution = {400, 400};
        Screen::setSize(400, 400);
        GameObject& go = ui.element("Bar", {200, 200}, {200, 200});
        auto& img = go.AddComponent<Image>();
        img.type = Image::Type::Filled;
        img.fillMethod = c.method;
        img.fillOrigin = c.origin;
        img.setFillAmount(c.fill);
        EXPECT_GE(img.fillAmount(), 0.0f);
        EXPECT_LE(img.fillAmount(), 1.0f);
        Shot shot;
        render(ui, shot, 400, 400);
        const float share = float(shot.lit(100, 100, 300, 300)) / (200.0f * 200.0f);
        EXPECT_NEAR(share, c.share, 0.01f)
            << "method " << int(c.method) << " origin " << c.origin << " fill " << c.fill;
        EXPECT_EQ(shot.lit(0, 0, 400, 100) + shot.lit(0, 300, 400, 400), 0)
            << "nothing outside the rectangle";
        EXPECT_EQ(test::pixel(shot.s, c.px, c.py).r > 127, c.probeLit)
            << "method " << int(c.method) << " origin " << c.origin << " at " << c.px << "," << c.py;
    }
}

TEST(Image, ColourTintAndGroupAlphaMultiply) {
    UIWorld ui;
    Screen::setSize(400, 400);
    ui.canvas->GetComponent<Canvas>()->referenceResolution = {400, 400};
    GameObject& panel = ui.element("Panel", {200, 200}, {400, 400});
    panel.AddComponent<CanvasGroup>().alpha = 0.5f;
    GameObject& go = ui.element("Red", {0, 0}, {100, 100}, &panel);
    go.AddComponent<Image>().color = Color{1, 0, 0, 1};
    Shot shot;
    render(ui, shot, 400, 400);
    const test::Rgba c = test::pixel(shot.s, 200, 200);
    EXPECT_NEAR(c.r, 128, 3);
    EXPECT_EQ(c.g, 0);
}

// A nine-sliced frame at fractional positions and sizes: the software renderer cuts each cell to
// whole pixels, so cells placed apart from each other used to leave lines of background between them.
TEST(Image, ASlicedImageLeavesNoSeamsBetweenItsCells) {
    std::vector<uint8_t> white(32 * 32 * 4, 255);
    const SpriteRef frame = Sprite::fromPixels("frame", PixelView{32, 32, 32 * 4, white.data()}, 100);
    ASSERT_TRUE(frame);
    const_cast<Sprite&>(*frame).border = {10, 10, 10, 10};
    struct Case {
        Vec2 centre, size;
    };
    const Case cases[] = {
        {{200.4f, 200.3f}, {333.3f, 121.7f}},
        {{199.75f, 201.6f}, {240.55f, 180.45f}},
        {{207.1f, 190.9f}, {61.3f, 47.9f}},  // borders almost meeting
    };
    for (const Case& c : cases) {
        UIWorld ui;
        Screen::setSize(400, 400);
        ui.canvas->GetComponent<Canvas>()->referenceResolution = {400, 400};
        GameObject& go = ui.element("Frame", c.centre, c.size);
        auto& img = go.AddComponent<Image>();
        img.sprite = frame;
        img.type = Image::Type::Sliced;
        Shot shot;
        render(ui, shot, 400, 400);
        // Every whole pixel inside the rectangle, one in from its edges, is drawn.
        const int x0 = int(std::ceil(c.centre.x - c.size.x / 2)) + 1, x1 = int(c.centre.x + c.size.x / 2) - 1;
        const int top = 400 - int(c.centre.y + c.size.y / 2) + 1,
                  bottom = 400 - int(std::ceil(c.centre.y - c.size.y / 2)) - 1;
        const int area = (x1 - x0) * (bottom - top);
        EXPECT_EQ(shot.lit(x0, top, x1, bottom), area) << "frame at " << c.centre.x << "," << c.centre.y;
        EXPECT_EQ(shot.lit(0, 0, 400, top - 3), 0) << "nothing above the frame";
    }
}

// A sliced picture is rasterised at the scale of its borders, however large the rectangle: the
// corners keep their look and the middle stretches, as it would from any raster.
TEST(Image, ASlicedImageIsRasterisedAtItsBordersScaleNotTheRectangles) {
    test::RenderAssets assets;
    assets.write("Test/panel.svg", test::solidSvg(40, 40, "#FFFFFF"));
    assets.write("Test/panel.meta.json", R"({"border": [10, 10, 10, 10]})");
    struct Case {
        int screen;          // square screen side; the canvas's reference is 400
        Vec2 size;           // of the rectangle, in canvas units
        float borderScale;   // how large the borders are drawn
        int expectedRaster;  // side of the picture rasterised
    };
    const Case cases[] = {
        {400, {380, 300}, 1, 40},      // borders at their own size: the nominal picture
        {400, {12, 12}, 1, 40},        // smaller than the borders: still the nominal picture
        {800, {380, 300}, 2, 80},      // borders drawn twice as large: twice the pixels
        {1000, {380, 300}, 2.5, 114},  // rounded up to the bucket of 2√2
    };
    for (const Case& c : cases) {
        Sprites::clear();
        const SpriteRef sprite = Sprites::load("Test/panel");
        ASSERT_TRUE(sprite);
        UIWorld ui;
        Screen::setSize(c.screen, c.screen);
        ui.canvas->GetComponent<Canvas>()->referenceResolution = {400, 400};
        GameObject& go = ui.element("Panel", {200, 200}, c.size);
        auto& img = go.AddComponent<Image>();
        img.sprite = sprite;
        img.type = Image::Type::Sliced;
        Shot shot;
        render(ui, shot, c.screen, c.screen);
        ASSERT_EQ(sprite->cachedPictures(), 1u) << c.screen;
        EXPECT_EQ(sprite->pixels(c.borderScale).width, c.expectedRaster) << c.screen;
        EXPECT_EQ(sprite->cachedPictures(), 1u) << "drawn at " << c.screen << " from another raster";
        // The whole rectangle is still covered.
        const int half = int(c.size.x * c.screen / 400 / 2) - 2;
        const int mid = c.screen / 2;
        EXPECT_EQ(shot.lit(mid - half, mid - 4, mid + half, mid + 4), 2 * half * 8) << c.screen;
    }
}

TEST(Text, DrawsInItsRectangleWrapsAndAligns) {
    UIWorld ui;
    Screen::setSize(400, 200);
    ui.canvas->GetComponent<Canvas>()->referenceResolution = {400, 200};
    GameObject& go = ui.element("Label", {200, 100}, {200, 100});
    auto& t = go.AddComponent<Text>();
    t.text = "Power 100% gösterge";
    t.fontSize = 24;
    t.alignment = TextAnchor::MiddleCenter;
    Shot shot;
    render(ui, shot, 400, 200);
    const int inside = shot.lit(100, 50, 300, 150);
    EXPECT_GT(inside, 200) << "glyphs drawn";
    EXPECT_EQ(shot.lit(0, 0, 100, 200) + shot.lit(300, 0, 400, 200), 0) << "wrapped inside the width";
    EXPECT_EQ(t.drawnText(), "Power 100%\ngösterge");
    t.horizontalOverflow = HorizontalWrapMode::Overflow;
    EXPECT_EQ(t.layout().lines.size(), 1u);
}

}  // namespace
}  // namespace tv
