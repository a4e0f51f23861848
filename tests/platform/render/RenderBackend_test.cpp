// The window renderer's atlas: small pictures share texture pages, and the window must show the
// same pixels as with a texture for each picture.
#include "platform/render/RenderBackend.h"

#include "platform/render/RenderTestSupport.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace tv {
namespace {

// A w×h opaque picture of one colour with a one-texel frame of another: where bilinear filtering
// at the edge read a neighbour on the page, the frame's colour would change.
SpriteRef framedPicture(int i, int w, int h) {
    std::vector<uint8_t> bytes(size_t(w) * size_t(h) * 4);
    const uint8_t fill[3] = {uint8_t(40 * i % 256), uint8_t(255 - 30 * i), uint8_t(90 + 50 * i)};
    const uint8_t frame[3] = {uint8_t(255 - fill[0]), uint8_t(255 - fill[1]), uint8_t(255 - fill[2])};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            uint8_t* p = &bytes[(size_t(y) * size_t(w) + size_t(x)) * 4];
            for (int c = 0; c < 3; ++c) p[c] = edge ? frame[c] : fill[c];
            p[3] = 255;
        }
    }
    return Sprite::fromPixels("framed" + std::to_string(i), PixelView{w, h, w * 4, bytes.data()}, 6);
}

TEST(SpriteAtlasWindow, DrawsTheSamePixelsAsTexturesOfTheirOwn) {
    if (!std::getenv("TV_WINDOW_TEST")) GTEST_SKIP() << "needs a display: the ctest render.window";
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    test::WindowScene scene;
    World& world = scene.world;
    RenderSystem& render = *scene.render;
    const char* const files[] = {"Sprites/Effects/smoke_1", "Sprites/Battlefield/Decorations/sandbags",
                                 "Sprites/Battlefield/Flying/cloud1", "Prefabs/flags_style1_small/Germany",
                                 "Sprites/Effects/fireball_1"};
    std::vector<SpriteRef> framed;
    for (int i = 0; i < 6; ++i) framed.push_back(framedPicture(i, 9 + 3 * i, 14 - i));
    // Real pictures turned, mirrored and tinted, and the framed ones magnified, at places that
    // fall between pixels.
    for (int i = 0; i < 48; ++i) {
        GameObject& go = world.CreateGameObject("S");
        go.transform().setPosition({float(i % 8) * 2.1f - 7.37f, float(i / 8) * 1.6f - 4.21f, float(i % 3)});
        go.transform().setEulerAngles({0, 0, i % 3 == 0 ? float(i) * 17.0f : 0.0f});
        go.transform().setLocalScale({i % 5 == 0 ? -1.3f : 1.3f, i % 4 == 1 ? -1.0f : 1.0f, 1});
        auto& sr = go.AddComponent<SpriteRenderer>();
        sr.sprite = i % 2 ? framed[size_t(i / 2) % framed.size()] : Sprites::load(files[size_t(i / 2) % 5]);
        if (i % 7 == 0) sr.color = {1, 0.7f, 0.7f, 0.8f};
    }
    // Drawn through the backend directly, as the interface does: a part of a picture, the edge of
    // the part inside it, and triangles across a picture.
    const auto direct = [&](RenderBackend& backend) {
        for (int i = 0; i < 3; ++i) {
            const TexturePtr t = framed[size_t(i)]->texture(backend, 1);
            ASSERT_TRUE(t);
            QuadDraw q;
            q.dest = {20.3f + 70.0f * float(i), 280.6f, 61.0f, 47.0f};
            q.src = RectI{1, 0, t->width() - 3, t->height() - 1};
            q.tint = {0.9f, 1, 0.8f, i == 1 ? 0.6f : 1.0f};
            backend.drawQuad(*t, q);
            const float x = 300 + 80 * float(i), y = 300;
            const Vertex v[] = {{{x, y}, Color::white(), {0, 0}},
                                {{x + 70, y - 10}, Color::white(), {1, 0}},
                                {{x + 60, y + 50}, {1, 1, 1, 0.7f}, {1, 1}},
                                {{x - 5, y + 40}, Color::white(), {0, 1}}};
            const int idx[] = {0, 1, 2, 0, 2, 3};
            backend.drawGeometry(t.get(), v, idx);
        }
    };
    const auto drawn = [&](bool atlas) -> SDL_Surface* {
        if (!atlas) setenv("TV_SPRITE_ATLAS", "0", 1);
        SDL_Surface* out = test::drawnInHiddenWindow("atlas", [&](SdlRenderBackend& backend) {
            EXPECT_EQ(backend.atlas(), atlas);
            // Pictures go on their page once the frame that brought them is presented.
            for (int frame = 0; frame < 2; ++frame) {
                if (frame) backend.present();
                render.render(world, backend);
                direct(backend);
            }
            EXPECT_EQ(backend.atlasPages(), atlas ? 1 : 0) << "every picture here is small";
        });
        unsetenv("TV_SPRITE_ATLAS");
        return out;
    };
    // With batches and meshes, and with each quad drawn on its own (the renderer's copy).
    for (const char* batching : {"1", "0"}) {
        SCOPED_TRACE(std::string("TV_BATCH_QUADS=") + batching);
        setenv("TV_BATCH_QUADS", batching, 1);
        SDL_Surface* with = drawn(true);
        SDL_Surface* without = drawn(false);
        unsetenv("TV_BATCH_QUADS");
        ASSERT_TRUE(with && without) << SDL_GetError();
        const test::PixelDiff c = test::compare(with, without);
        EXPECT_GT(c.lit, c.pixels / 4);  // the sprites were drawn at all
        EXPECT_LE(c.worst, 1) << c.differing << " pixels differ";
        EXPECT_LT(c.differing, c.pixels / 1000);
        SDL_FreeSurface(with);
        SDL_FreeSurface(without);
    }
    framed.clear();
    Sprites::clear();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(SpriteAtlasWindow, OnlySmallPicturesGoOnPages) {
    if (!std::getenv("TV_WINDOW_TEST")) GTEST_SKIP() << "needs a display: the ctest render.window";
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("atlas", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
    SDL_Renderer* r = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    ASSERT_TRUE(r) << SDL_GetError();
    {
        SdlRenderBackend backend(r);
        ASSERT_TRUE(backend.atlas());
        const auto picture = [](int w, int h) {
            return std::vector<uint32_t>(size_t(w) * size_t(h), 0xff336699u);
        };
        const int big = SdlRenderBackend::kAtlasMaxSide + 1;
        const auto wide = picture(big, 8);
        TexturePtr alone = backend.createSharedTexture(PixelView{big, 8, big * 4, wide.data()});
        ASSERT_TRUE(alone);
        EXPECT_EQ(alone->width(), big);
        backend.present();
        EXPECT_EQ(backend.atlasPages(), 0) << "a picture wider than " << SdlRenderBackend::kAtlasMaxSide;
        // Four of these fill a page.
        constexpr int kSide = SdlRenderBackend::kAtlasPageSide / 2 - 8;
        const auto square = picture(kSide, kSide);
        const PixelView view{kSide, kSide, kSide * 4, square.data()};
        std::vector<TexturePtr> shared;
        for (int i = 0; i < 3; ++i) shared.push_back(backend.createSharedTexture(view));
        backend.present();
        EXPECT_EQ(backend.atlasPages(), 1);
        // Pictures that go leave their places to those that come.
        for (int round = 0; round < 10; ++round) {
            shared.clear();
            for (int i = 0; i < 4; ++i) shared.push_back(backend.createSharedTexture(view));
            backend.present();
        }
        EXPECT_EQ(backend.atlasPages(), 1);
        // So do pictures dropped before their frame was presented, which are never written (the
        // sanitizer build would see a write through a freed one).
        shared.clear();
        for (int i = 0; i < 20; ++i) backend.createSharedTexture(view);
        backend.present();
        EXPECT_EQ(backend.atlasPages(), 1);
    }  // the backend frees the renderer
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace tv
