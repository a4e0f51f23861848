/*
 * Checks how sprites are loaded, turned into pixels and textures, and kept in a cache. Loading a
 * vector sprite gives its size and metadata without rasterising; the picture is made when pixels
 * or texture first asks for it, at the scale rounded up to a bucket, and reused until the cache
 * drops it. The budget, the counters and the largest picture side are shared by all sprites, so
 * the tests compare counters with an earlier reading and put back the limits they change.
 */
#include "platform/render/RenderTestSupport.h"

namespace tv {
namespace {

using test::RenderAssets;

// worldSize is the size over pixelsPerUnit: 100×50 at 50 gives 2×1. Test/red has no metadata and
// so shows the defaults.
TEST(Sprites, LoadReadsSizeNameAndMetadata) {
    RenderAssets assets;
    const SpriteRef corner = Sprites::load("Test/corner");
    ASSERT_TRUE(corner);
    EXPECT_EQ(corner->name, "corner");
    EXPECT_EQ(corner->resourcePath, "Test/corner");
    EXPECT_EQ(corner->size, Vec2(100, 50));
    EXPECT_EQ(corner->pixelsPerUnit, 50);
    EXPECT_EQ(corner->pivot, Vec2(0, 0));
    EXPECT_EQ(corner->border, glm::vec4(1, 2, 3, 4));
    EXPECT_EQ(corner->worldSize(), Vec2(2, 1));
    EXPECT_TRUE(corner->isVector());

    const SpriteRef red = Sprites::load("Test/red");
    ASSERT_TRUE(red);
    EXPECT_EQ(red->pixelsPerUnit, 100) << "no metadata: 100 pixels per unit";
    EXPECT_EQ(red->pivot, Vec2(0.5f, 0.5f)) << "no metadata: pivot in the centre";
    EXPECT_EQ(red->border, glm::vec4(0));
}

TEST(Sprites, LoadIsCachedCaseInsensitiveAndNullWhenAbsent) {
    RenderAssets assets;
    // Equal references mean one shared sprite, not two alike.
    EXPECT_EQ(Sprites::load("Test/red"), Sprites::load("TEST/Red"));
    EXPECT_EQ(Sprites::load("Test/absent"), nullptr);
    EXPECT_EQ(Sprites::load(""), nullptr);
}

TEST(Sprites, PngsLoadAtTheirOwnSize) {
    RenderAssets assets;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 24, 12, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 10, 20, 30, 255));
    ASSERT_EQ(IMG_SavePNG(s, (assets.dir().path() / "Test/pic.png").string().c_str()), 0);
    SDL_FreeSurface(s);
    // The PNG went straight into the directory and not through assets.write, so the test calls
    // reload itself before loading it.
    Assets::reload();
    const SpriteRef pic = Sprites::load("Test/pic");
    ASSERT_TRUE(pic);
    EXPECT_FALSE(pic->isVector());
    EXPECT_EQ(pic->size, Vec2(24, 12));
    EXPECT_EQ(pic->pixels(4).width, 24) << "a PNG is never rasterised again";
    EXPECT_EQ(test::pixel(pic->pixels(1), 3, 3), (test::Rgba{10, 20, 30, 255}));
}

// Steps are powers of √2, and the result is never below the scale asked for unless that is over
// 16: 1.01 goes up to 1.41421, 1.5 to 2. A scale already on a step stays there. Results are held
// within 1/16 to 16, which also gives zero and negative scales a usable bucket.
TEST(Sprites, BucketScalesRoundUpInStepsOfRootTwo) {
    struct Case {
        float asked, bucket;
    };
    const Case cases[] = {
        {1, 1},    {0.99f, 1},        {1.01f, 1.41421f}, {1.5f, 2},
        {2, 2},    {0.5f, 0.5f},      {0.6f, 0.70711f},  {0.70710678f, 0.70711f},
        {100, 16}, {0.001f, 0.0625f}, {0, 0.0625f},      {-3, 0.0625f},
    };
    for (const Case& c : cases) EXPECT_NEAR(Sprite::bucketScale(c.asked), c.bucket, 1e-4) << c.asked;
}

// Scales 1.8 and 1.9 both fall in bucket 2, so the 200-pixel sprite becomes about 400 wide and the
// second call returns the same memory. Likewise 0.45 and 0.5 share the texture of bucket 0.5, 100
// pixels wide.
TEST(Sprites, VectorSpritesRasteriseAtTheBucketScaleOnce) {
    RenderAssets assets;
    const SpriteRef s = Sprites::load("Test/twotone");
    ASSERT_TRUE(s);
    const PixelView at1 = s->pixels(1);
    const PixelView at2 = s->pixels(1.8f);
    ASSERT_TRUE(at1 && at2);
    EXPECT_EQ(at1.width, 200);
    EXPECT_GE(at2.width, 400);
    EXPECT_LE(at2.width, 401) << "the rasteriser may add a pixel";
    EXPECT_EQ(s->pixels(1.9f).data, at2.data) << "same bucket, same picture";

    auto backend = SdlRenderBackend::createSoftware(8, 8);
    const TexturePtr t = s->texture(*backend, 0.5f);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width(), 100);
    EXPECT_EQ(s->texture(*backend, 0.45f), t) << "cached per backend and bucket";
    auto other = SdlRenderBackend::createSoftware(8, 8);
    EXPECT_NE(s->texture(*other, 0.5f), t) << "a texture belongs to one backend";
}

// A phone's GPU takes textures up to some side (8192, 4096): a picture asked for larger is made to
// fit, keeping its aspect, rather than failing to draw.
TEST(Sprites, PicturesFitTheLargestTextureSide) {
    RenderAssets assets;
    // The limit is global; the destructor lifts it even when an ASSERT leaves the test early, so
    // later tests are not held to it.
    struct Reset {
        ~Reset() { Sprites::setMaxPictureSide(0); }
    } reset;
    SDL_Surface* png = SDL_CreateRGBSurfaceWithFormat(0, 24, 12, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(png, nullptr, SDL_MapRGBA(png->format, 10, 20, 30, 255));
    ASSERT_EQ(IMG_SavePNG(png, (assets.dir().path() / "Test/wide.png").string().c_str()), 0);
    SDL_FreeSurface(png);
    Assets::reload();

    Sprites::setMaxPictureSide(256);
    EXPECT_EQ(Sprites::maxPictureSide(), 256);
    const SpriteRef s = Sprites::load("Test/twotone");
    ASSERT_TRUE(s);
    // Scale 8 would make 1600×800. Held to 256 on the longer side it keeps its 2:1 shape, with a
    // little slack for rounding to whole pixels.
    const PixelView big = s->pixels(8);
    ASSERT_TRUE(big);
    EXPECT_LE(std::max(big.width, big.height), 256);
    EXPECT_NEAR(double(big.width) / big.height, double(s->size.x) / s->size.y, 0.02);
    EXPECT_EQ(s->pixels(1).width, 200) << "pictures within the limit keep their size";

    // A PNG is shrunk too: 24×12 under a limit of 16 becomes 16×8. Its single colour survives the
    // scaling, so the pixel can be compared exactly.
    Sprites::setMaxPictureSide(16);
    const SpriteRef wide = Sprites::load("Test/wide");
    ASSERT_TRUE(wide);
    const PixelView p = wide->pixels(1);
    EXPECT_EQ(p.width, 16);
    EXPECT_EQ(p.height, 8);
    EXPECT_EQ(test::pixel(p, 8, 4), (test::Rgba{10, 20, 30, 255}));
    EXPECT_EQ(wide->size, Vec2(24, 12)) << "the nominal size, and so the drawn size, stays";

    Sprites::setMaxPictureSide(-5);
    EXPECT_EQ(Sprites::maxPictureSide(), 0) << "no limit";
}

// The texture is held outside the block in which its backend dies. Drawing it on another backend
// must leave the frame alone: Test/red over the whole 8×8 target would otherwise show in the red
// channel. The final reset then lets go of it with its own backend long gone.
TEST(Sprites, ATextureOutlivingItsBackendIsHarmless) {
    RenderAssets assets;
    TexturePtr kept;
    {
        auto backend = SdlRenderBackend::createSoftware(8, 8);
        kept = Sprites::load("Test/red")->texture(*backend, 1);
        ASSERT_TRUE(kept);
    }
    auto next = SdlRenderBackend::createSoftware(8, 8);
    QuadDraw q;
    q.dest = {0, 0, 8, 8};
    next->drawQuad(*kept, q);  // draws nothing, frees nothing twice
    SDL_Surface* px = next->readPixels();
    EXPECT_EQ(test::pixel(px, 4, 4).r, 0);
    SDL_FreeSurface(px);
    kept.reset();
}

// Unlike readMeta called directly, which throws, load still returns the sprite and keeps 100
// pixels per unit in place of the -4.
TEST(Sprites, BadMetadataIsReportedAndDefaultsKept) {
    RenderAssets assets;
    assets.write("Test/odd.svg", test::solidSvg(10, 10, "#FFFFFF"));
    assets.write("Test/odd.meta.json", R"({"pixelsPerUnit": -4})");
    const SpriteRef s = Sprites::load("Test/odd");
    ASSERT_TRUE(s) << "the picture is still usable";
    EXPECT_EQ(s->pixelsPerUnit, 100);
}

TEST(Sprites, MetadataOutOfRangeNamesTheFileAndThePlace) {
    struct Case {
        const char* json;
        const char* pointer;
    };
    // The pointer goes as deep as the fault: a bad element is named by its index, a list of the
    // wrong length by the list, and a document that is no object by the empty pointer, the root.
    // 1e39 parses as a double but exceeds the largest float, about 3.4e38.
    const Case cases[] = {
        {R"({"pixelsPerUnit": 1e39})", "/pixelsPerUnit"},
        {R"({"pixelsPerUnit": 0})", "/pixelsPerUnit"},
        {R"({"pivot": [0.5, 1e39]})", "/pivot/1"},
        {R"({"pivot": [0.5, "x"]})", "/pivot/1"},
        {R"({"border": [1, 2, -3, 4]})", "/border/2"},
        {R"({"border": [1, 2, 3]})", "/border"},
        {R"([1])", ""},
    };
    for (const Case& c : cases) {
        Sprite s;
        try {
            Sprites::readMeta(s, nlohmann::json::parse(c.json), "odd.meta.json");
            // ADD_FAILURE does not return, so the remaining cases still run.
            ADD_FAILURE() << c.json;
        } catch (const DataError& e) {
            EXPECT_EQ(e.pointer(), c.pointer) << e.what();
            EXPECT_EQ(e.file(), "odd.meta.json");
        }
    }
}

TEST(Sprites, FromPixelsMakesASpriteInCode) {
    // Rows padded past the picture's width: the sprite copies the pixels, not the padding.
    constexpr int w = 16, h = 8, pitch = w * 4 + 8;
    std::vector<uint8_t> rgba(size_t(pitch) * h, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = rgba.data() + y * pitch + x * 4;
            p[0] = uint8_t(x * 10), p[1] = uint8_t(y * 20), p[2] = 7, p[3] = 255;
        }
    }
    // At 8 pixels per unit the 16×8 picture is 2×1 units. A row here takes 72 bytes, of which 64
    // are pixels, so a copy that ignored the pitch would slant the picture.
    const SpriteRef sp = Sprite::fromPixels("made", PixelView{w, h, pitch, rgba.data()}, 8);
    // Wiping the source shows that the sprite owns its pixels: (15, 7) must still read 150, 140.
    rgba.assign(rgba.size(), 0);
    ASSERT_TRUE(sp);
    EXPECT_EQ(sp->name, "made");
    EXPECT_EQ(sp->worldSize(), Vec2(2, 1));
    EXPECT_EQ(sp->pixels(3).data, sp->pixels(1).data);
    EXPECT_EQ(test::pixel(sp->pixels(1), 15, 7), (test::Rgba{150, 140, 7, 255}));
    EXPECT_EQ(Sprite::fromPixels("none", PixelView{}), nullptr);
}

}  // namespace
}  // namespace tv

namespace tv {
namespace {

TEST(Sprites, HeaderSizesAreReadWithoutRasterising) {
    struct Case {
        std::string bytes;
        bool vector;
        std::optional<Vec2> size;
    };
    // The length is spelled out because the bytes contain zeros, where a plain C string would end.
    // Width and height are the last eight bytes, so the case cut to 20 loses the height.
    const std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x01\x2c\0\0\0\x30", 24);
    // The vector flag picks how the bytes are read. Fractions round up, 10.2 to 11; stroke-width
    // must not pass for width, nor svgx for svg. Percentages, mm, a negative side, a lone viewBox
    // or an unclosed tag give no size.
    const Case cases[] = {
        {R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="32" viewBox="0 0 8 4">)", true,
         Vec2(64, 32)},
        {"<?xml version='1.0'?>\n<svg\n  width='10.2px' height = \"7\">", true, Vec2(11, 7)},
        {R"(<svg stroke-width="3" height="5" width="9">)", true, Vec2(9, 5)},
        {R"(<svgx width="1" height="1"><svg width="2" height="3">)", true, Vec2(2, 3)},
        {R"(<svg width="100%" height="20">)", true, std::nullopt},
        {R"(<svg width="20mm" height="20">)", true, std::nullopt},
        {R"(<svg viewBox="0 0 10 10">)", true, std::nullopt},
        {R"(<svg width="-4" height="4">)", true, std::nullopt},
        {R"(<svg width="4" height="4")", true, std::nullopt},
        {"not a picture", true, std::nullopt},
        {png, false, Vec2(300, 48)},
        {png.substr(0, 20), false, std::nullopt},
        {"GIF89a" + png.substr(6), false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(Sprites::headerSize(c.bytes, c.vector), c.size);
    }
}

TEST(Sprites, LoadingRasterisesNothingUntilAPictureIsAskedFor) {
    RenderAssets assets;
    // A running total over all sprites, so only the difference from here on counts.
    const uint64_t before = Sprites::cacheStats().rasterised;
    const SpriteRef s = Sprites::load("Test/twotone");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->size, Vec2(200, 100));
    EXPECT_EQ(Sprites::cacheStats().rasterised, before);
    EXPECT_EQ(s->cachedPictures(), 0u);
    auto backend = SdlRenderBackend::createSoftware(8, 8);
    ASSERT_TRUE(s->texture(*backend, 0.5f));
    EXPECT_EQ(Sprites::cacheStats().rasterised, before + 1) << "only the bucket drawn";
    EXPECT_EQ(s->cachedPictures(), 1u);
}

TEST(Sprites, AHeaderThatHidesADamagedPictureDrawsNothingAndSaysSo) {
    RenderAssets assets;
    assets.write("Test/cut.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect )");
    assets.write("Test/odd.svg", "<svg width='50%' height='50%' xmlns='http://www.w3.org/2000/svg'/>");
    const SpriteRef cut = Sprites::load("Test/cut");
    ASSERT_TRUE(cut) << "the header is whole";
    auto backend = SdlRenderBackend::createSoftware(8, 8);
    // The rasteriser may read what is there or give up; either way nothing breaks and a second
    // draw does not read the file again.
    const TexturePtr t = cut->texture(*backend, 1);
    // The first try may give null, which is allowed. What counts is that the outcome is
    // remembered: the second call returns the same and rasterises nothing, even after a failure.
    const uint64_t after = Sprites::cacheStats().rasterised;
    EXPECT_EQ(cut->texture(*backend, 1), t);
    EXPECT_EQ(Sprites::cacheStats().rasterised, after);
    EXPECT_EQ(Sprites::load("Test/absent2"), nullptr);
}

TEST(Sprites, TheCacheKeepsToItsBudgetAndDrawsEvictedPicturesAgain) {
    RenderAssets assets;
    // The budget is shared, so the old value is kept for the end of the test.
    const size_t previous = Sprites::cacheStats().budget;
    // One 100×100 picture with its texture is 80 000 bytes: room for two.
    Sprites::setCacheBudget(170'000);
    auto backend = SdlRenderBackend::createSoftware(8, 8);
    const SpriteRef red = Sprites::load("Test/red"), blue = Sprites::load("Test/blue"),
                    white = Sprites::load("Test/white");
    ASSERT_TRUE(red && blue && white);
    // Each draw a few passes (frames) from the last, so that it is no longer in use.
    const auto drawn = [&](const SpriteRef& s) {
        for (int i = 0; i < 3; ++i) Sprites::beginPass();
        return s->texture(*backend, 1) != nullptr;
    };
    ASSERT_TRUE(drawn(red));
    ASSERT_TRUE(drawn(blue));
    ASSERT_TRUE(drawn(red));  // red is now the more recent
    // Red and blue take 160 000 bytes; white would make 240 000, so one must go. Red was drawn
    // again after blue, which leaves blue the oldest.
    ASSERT_TRUE(drawn(white));
    EXPECT_LE(Sprites::cacheStats().bytes, 170'000u);
    EXPECT_EQ(red->cachedPictures(), 1u);
    EXPECT_EQ(blue->cachedPictures(), 0u) << "the least recently drawn went";
    EXPECT_EQ(white->cachedPictures(), 1u);
    for (int i = 0; i < 3; ++i) Sprites::beginPass();
    const PixelView again = blue->pixels(1);
    ASSERT_TRUE(again);
    EXPECT_EQ(test::pixel(again, 50, 50), test::kBlue) << "rasterised again when drawn again";

    // Frames that draw more than fits keep all of it rather than rasterising it again and
    // again; once they stop drawing it, the next picture made lets the surplus go.
    uint64_t rasterised = 0;
    for (int frame = 0; frame < 4; ++frame) {
        Sprites::beginPass();
        for (const SpriteRef& s : {red, blue, white}) ASSERT_TRUE(s->texture(*backend, 1));
        // Read after the second frame, when all that was missing has been made; the two frames
        // left must not add to it.
        if (frame == 1) rasterised = Sprites::cacheStats().rasterised;
    }
    EXPECT_GT(Sprites::cacheStats().bytes, 170'000u);
    EXPECT_EQ(red->cachedPictures() + blue->cachedPictures() + white->cachedPictures(), 3u);
    EXPECT_EQ(Sprites::cacheStats().rasterised, rasterised) << "nothing rasterised again frame after frame";
    for (int i = 0; i < 3; ++i) Sprites::beginPass();
    // Three passes without a draw have put the old pictures out of use, so making this one may
    // drop them until the total fits.
    ASSERT_TRUE(Sprites::load("Test/twotone")->texture(*backend, 0.5f));
    EXPECT_LE(Sprites::cacheStats().bytes, 170'000u);

    // Lowering the budget evicts at once, without waiting for a new picture. Twotone, drawn in the
    // current pass, stays although it alone exceeds one byte.
    Sprites::setCacheBudget(1);
    EXPECT_EQ(Sprites::cacheStats().pictures, 1u) << "the picture in use stays";
    Sprites::setCacheBudget(previous);
}

}  // namespace
}  // namespace tv
