// The triangles worth drawing of a sprite's picture: they must cover everything bilinear sampling
// can show, and the window renderer must draw the same pictures with them as without.
#include "platform/render/SpriteMesh.h"

#include "platform/render/RenderTestSupport.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace tv {
namespace {

// An RGBA32 picture of w×h, transparent but where `paint` says.
struct Picture {
    int w, h;
    std::vector<uint8_t> bytes;
    Picture(int w_, int h_, auto paint) : w(w_), h(h_), bytes(size_t(w_) * size_t(h_) * 4) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) bytes[(size_t(y) * size_t(w) + size_t(x)) * 4 + 3] = paint(x, y);
    }
    PixelView view() const { return {w, h, w * 4, bytes.data()}; }
};

bool inRectangles(const SpriteMesh& m, Vec2 uv) {
    for (const RectF& r : m.rectangles)
        if (uv.x >= r.x && uv.x <= r.x + r.w && uv.y >= r.y && uv.y <= r.y + r.h) return true;
    return false;
}

bool inOutline(const SpriteMesh& m, Vec2 uv, float w, float h) {
    const size_t n = m.outline.size();
    if (n < 3) return false;
    // Convex: on one side of every edge (in texels, so both axes weigh alike).
    int sign = 0;
    for (size_t i = 0; i < n; ++i) {
        const Vec2 a = m.outline[i] * Vec2(w, h), b = m.outline[(i + 1) % n] * Vec2(w, h),
                   p = uv * Vec2(w, h);
        const float c = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        if (std::abs(c) < 1e-3f) continue;
        const int s = c > 0 ? 1 : -1;
        if (sign != 0 && s != sign) return false;
        sign = s;
    }
    return true;
}

// Every place a bilinear sample reads a visible texel from lies inside both the rectangles and the
// outline: probed at the corners of each visible texel's reach, just inside.
TEST(SpriteMesh, CoversEverySampleThatCanShow) {
    struct Case {
        const char* name;
        Picture picture;
        size_t maxRectangles;
    };
    const Case cases[] = {
        {"a disc",
         Picture(90, 70,
                 [](int x, int y) { return (x - 45) * (x - 45) + (y - 35) * (y - 35) < 900 ? 255 : 0; }),
         4},
        {"a faint speck", Picture(64, 64, [](int x, int y) { return x == 40 && y == 9 ? 1 : 0; }), 1},
        {"two blobs",
         Picture(120, 40, [](int x, int y) { return (x < 20 && y < 10) || (x > 100 && y > 30) ? 200 : 0; }),
         4},
        {"touching the edges", Picture(50, 30, [](int x, int y) { return x == 0 || y == 29 ? 255 : 0; }), 4},
        {"full", Picture(40, 30, [](int, int) { return 255; }), 1},
    };
    for (const Case& c : cases) {
        const SpriteMesh m = SpriteMesh::of(c.picture.view());
        ASSERT_FALSE(m.empty()) << c.name;
        EXPECT_LE(m.rectangles.size(), c.maxRectangles) << c.name;
        EXPECT_LE(m.outline.size(), size_t(SpriteMesh::kMaxCorners)) << c.name;
        const float w = float(c.picture.w), h = float(c.picture.h);
        for (const RectF& r : m.rectangles) {
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= 1.0001f && r.y + r.h <= 1.0001f) << c.name;
        }
        int missed = 0;
        for (int y = 0; y < c.picture.h; ++y) {
            for (int x = 0; x < c.picture.w; ++x) {
                if (c.picture.bytes[(size_t(y) * size_t(c.picture.w) + size_t(x)) * 4 + 3] == 0) continue;
                const float e = 0.49f;  // texel (x, y) reaches (x - 0.5, x + 1.5) × (y - 0.5, y + 1.5)
                for (const Vec2 p : {Vec2(x - e, y - e), Vec2(x + 1 + e, y - e), Vec2(x - e, y + 1 + e),
                                     Vec2(x + 1 + e, y + 1 + e), Vec2(x + 0.5f, y + 0.5f)}) {
                    const Vec2 uv = glm::clamp(p, Vec2(0), Vec2(w, h)) / Vec2(w, h);
                    missed += !inRectangles(m, uv) || !inOutline(m, uv, w, h);
                }
            }
        }
        EXPECT_EQ(missed, 0) << c.name;
    }
}

TEST(SpriteMesh, LeavesOutWhatCannotShow) {
    const Picture none(30, 20, [](int, int) { return 0; });
    EXPECT_TRUE(SpriteMesh::of(none.view()).empty());
    EXPECT_TRUE(SpriteMesh::of(PixelView{}).empty());

    // A disc fills π/4 of its square; the bands hug it well short of the whole picture.
    const Picture disc(200, 200, [](int x, int y) {
        return (x - 100) * (x - 100) + (y - 100) * (y - 100) < 6400 ? 255 : 0;
    });
    const SpriteMesh m = SpriteMesh::of(disc.view());
    double area = 0;
    for (const RectF& r : m.rectangles) area += double(r.w) * r.h;
    EXPECT_GT(area, 0.64 * 3.14159 / 4);  // never less than the disc
    EXPECT_LT(area, 0.8);

    // Bands of one picture never overlap: blended twice, a pixel would come out darker.
    for (size_t i = 0; i < m.rectangles.size(); ++i)
        for (size_t j = i + 1; j < m.rectangles.size(); ++j) {
            const RectF& a = m.rectangles[i];
            const RectF& b = m.rectangles[j];
            EXPECT_TRUE(a.y + a.h <= b.y + 1e-6f || b.y + b.h <= a.y + 1e-6f) << i << " and " << j;
        }
}

// The software renderer ignores meshes, so screenshots keep their exact pixels.
TEST(SpriteMesh, TheSoftwareRendererDrawsNoMeshes) {
    auto backend = SdlRenderBackend::createSoftware(16, 16);
    ASSERT_TRUE(backend);
    EXPECT_FALSE(backend->drawsMeshes());
}

// 400 sprites, some turned, some mirrored, drawn by the window's renderer with meshes and without:
// the same pixels but for a colour level here and there (the rasteriser interpolates texture
// coordinates over other triangles). Runs when TV_WINDOW_TEST is set, as the ctest render.window
// does under xvfb-run.
TEST(SpriteMeshWindow, DrawsTheSamePicturesAsWholeQuads) {
    if (!std::getenv("TV_WINDOW_TEST")) GTEST_SKIP() << "needs a display: the ctest render.window";
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    test::WindowScene scene;
    World& world = scene.world;
    RenderSystem& render = *scene.render;
    const char* const sprites[] = {"Sprites/Effects/smoke_1", "Sprites/Battlefield/Decorations/sandbags",
                                   "Sprites/Battlefield/Flying/cloud1", "Prefabs/flags_style1_small/Germany"};
    for (int i = 0; i < 40; ++i) {
        GameObject& go = world.CreateGameObject("S");
        go.transform().setPosition({float(i % 8) * 2.1f - 7.5f, float(i / 8) * 1.9f - 3.8f, float(i % 3)});
        go.transform().setEulerAngles({0, 0, i % 3 == 0 ? float(i) * 17.0f : 0.0f});
        go.transform().setLocalScale({i % 5 == 0 ? -1.0f : 1.0f, 1, 1});
        auto& sr = go.AddComponent<SpriteRenderer>();
        sr.sprite = Sprites::load(sprites[i % 4]);
        if (i % 7 == 0) sr.color = {1, 0.7f, 0.7f, 0.8f};
    }
    const auto drawn = [&](bool meshes) -> SDL_Surface* {
        if (!meshes) setenv("TV_SPRITE_MESHES", "0", 1);
        SDL_Surface* out = test::drawnInHiddenWindow("mesh", [&](SdlRenderBackend& backend) {
            EXPECT_EQ(backend.drawsMeshes(), meshes);
            render.render(world, backend);
        });
        unsetenv("TV_SPRITE_MESHES");
        return out;
    };
    SDL_Surface* with = drawn(true);
    SDL_Surface* without = drawn(false);
    ASSERT_TRUE(with && without) << SDL_GetError();
    const test::PixelDiff c = test::compare(with, without);
    EXPECT_GT(c.lit, c.pixels / 4);  // the sprites were drawn at all
    EXPECT_LE(c.worst, 2) << c.differing << " pixels differ";
    EXPECT_LT(c.differing, c.pixels / 100);
    SDL_FreeSurface(with);
    SDL_FreeSurface(without);
    Sprites::clear();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace tv
