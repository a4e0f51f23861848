/*
 * Tests screenshots from the outside: most cases run the program as a child process, then check
 * its exit code and the PNG it left in a temporary folder. The helper screenshot() does both steps
 * and fills a Shot. The last case calls savePng directly on a software backend.
 */
#include "platform/render/Screenshot.h"
#include "platform/render/RenderTestSupport.h"

namespace tv {
namespace {

using test::kRed;
using test::near;
using test::Rgba;

const Rgba kProbeBackground{0x20, 0x40, 0x60};

std::string binary() {
    return TV_TEST_BINARY;
}

// Owns the loaded surface, so it is freed even when an ASSERT leaves the test early. It is filled
// by reference, as a copy would free the same surface twice.
struct Shot {
    test::RunResult run;
    SDL_Surface* pixels = nullptr;
    ~Shot() { SDL_FreeSurface(pixels); }
};

// args goes into the command as it stands, and the shell splits it into options. pixels stays null
// when no PNG could be loaded, which the refusal cases rely on.
void screenshot(Shot& out, const test::TempDir& dir, const std::string& name, const std::string& args) {
    const auto file = dir.path() / name;
    out.run = test::runCommand(binary() + " --data-dir " + dir.path().string() + " --screenshot " +
                               file.string() + " " + args);
    out.pixels = test::loadPng(file);
}

TEST(Screenshot, DrawsTheSceneIntoAPngOfTheAskedSize) {
    test::TempDir dir;
    Shot s;
    screenshot(s, dir, "probe.png", "--scene RenderTestWindow --at 0.1 --size 320x180");
    ASSERT_EQ(s.run.code, 0) << s.run.output;
    ASSERT_TRUE(s.pixels) << s.run.output;
    EXPECT_EQ(s.pixels->w, 320);
    EXPECT_EQ(s.pixels->h, 180);
    // Orthographic size 5 on 180 pixels: 18 per unit; the 2×2 square spans 36 pixels at the centre.
    EXPECT_TRUE(near(test::pixel(s.pixels, 160, 90), kRed)) << test::pixel(s.pixels, 160, 90);
    // Half the square is 18 pixels, so 16 off the centre is still red and 20 off is already
    // background.
    EXPECT_TRUE(near(test::pixel(s.pixels, 160 + 16, 90 - 16), kRed));
    EXPECT_TRUE(near(test::pixel(s.pixels, 160 + 20, 90), kProbeBackground))
        << test::pixel(s.pixels, 180, 90);
    EXPECT_TRUE(near(test::pixel(s.pixels, 2, 2), kProbeBackground));
}

TEST(Screenshot, GameTimeMovesTheParticlesAndASeedRepeatsThem) {
    test::TempDir dir;
    Shot early, late, again;
    // All three runs share the seed. The first pair differs only in time, the second in nothing.
    screenshot(early, dir, "early.png", "--scene RenderTest --at 0 --size 240x135 --seed 7");
    screenshot(late, dir, "late.png", "--scene RenderTest --at 0.5 --size 240x135 --seed 7");
    screenshot(again, dir, "again.png", "--scene RenderTest --at 0.5 --size 240x135 --seed 7");
    ASSERT_TRUE(early.pixels && late.pixels && again.pixels) << late.run.output;
    int changed = 0, differ = 0;
    for (int y = 0; y < 135; ++y) {
        for (int x = 0; x < 240; ++x) {
            if (!(test::pixel(early.pixels, x, y) == test::pixel(late.pixels, x, y))) ++changed;
            if (!(test::pixel(late.pixels, x, y) == test::pixel(again.pixels, x, y))) ++differ;
        }
    }
    EXPECT_GT(changed, 200) << "the burst has spread by half a second";
    EXPECT_EQ(differ, 0) << "same seed, same time, same picture";
}

TEST(Screenshot, BadSizesAndMissingScenesAreRefused) {
    test::TempDir dir;
    struct Case {
        std::string args;
        int code;
    };
    // In turn: a zero width, a size without a height, a negative time and an unknown scene.
    const Case cases[] = {
        {"--scene RenderTestWindow --size 0x100", 2},
        {"--scene RenderTestWindow --size 640", 2},
        {"--scene RenderTestWindow --at -1", 2},
        {"--scene NoSuchScene", 2},
    };
    for (const Case& c : cases) {
        // The cases share one file name, so a picture written by an earlier case would fail the
        // later ones too.
        Shot s;
        screenshot(s, dir, "bad.png", c.args);
        EXPECT_EQ(s.run.code, c.code) << c.args << "\n" << s.run.output;
        EXPECT_FALSE(s.pixels) << c.args;
    }
    const test::RunResult r = test::runCommand(binary() + " --size 320x200 --headless --seconds 1");
    EXPECT_EQ(r.code, 2) << "--size belongs to --screenshot: " << r.output;
}

TEST(Screenshot, SavePngWritesWhatWasDrawn) {
    test::TempDir dir;
    test::RenderAssets assets;
    test::DrawFixture f(64, 32);
    f.sprite("Test/red", {0, 0, 0});
    f.render->render(f.world, f.backend());
    // The folder "sub" doesn't exist yet, so savePng has to create it.
    const auto file = dir.path() / "sub" / "out.png";
    ASSERT_TRUE(savePng(f.backend(), file));
    SDL_Surface* back = test::loadPng(file);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->w, 64);
    EXPECT_TRUE(near(test::pixel(back, 32, 16), kRed));
    EXPECT_TRUE(near(test::pixel(back, 2, 2), test::kBlack));
    SDL_FreeSurface(back);
    // Folders can't be created under /proc, so this save must report failure by returning false.
    EXPECT_FALSE(savePng(f.backend(), "/proc/no/such/place.png"));
}

}  // namespace
}  // namespace tv
