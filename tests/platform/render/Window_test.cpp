// Opens the game's real window (on the X server in DISPLAY, or under xvfb-run), lets it draw a
// test scene for a moment and reads the window's pixels back.
#include "platform/render/RenderTestSupport.h"

#include "platform/render/Window.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace tv {
namespace {

bool onPath(const std::string& program) {
    return test::runCommand("command -v " + program + " >/dev/null").code == 0;
}

TEST(Window, OpensDrawsAndReadsBack) {
    const bool display = std::getenv("DISPLAY") && *std::getenv("DISPLAY");
    if (!display && !onPath("xvfb-run")) {
        GTEST_SKIP() << "no DISPLAY and no xvfb-run (scripts/setup.sh installs xvfb)";
    }
    test::TempDir dir;
    const auto file = dir.path() / "window.png";
    // The test environment asks for the offscreen video driver; the window needs X.
    const std::string prefix = display ? "" : "xvfb-run -a -s \"-screen 0 1280x720x24\" ";
    // The display's own libraries (D-Bus, GL drivers that SDL loads and unloads) leave allocations
    // at exit that the leak checker of the sanitizer build cannot attribute; every other test
    // keeps leak checking on.
    const test::RunResult r =
        test::runCommand(prefix + "env -u SDL_VIDEODRIVER ASAN_OPTIONS=detect_leaks=0 " +
                         std::string(TV_TEST_BINARY) + " --scene RenderTestWindow --seconds 0.3 --capture " +
                         file.string() + " --data-dir " + dir.path().string());
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("window"), std::string::npos) << r.output;
    SDL_Surface* s = test::loadPng(file);
    ASSERT_TRUE(s) << r.output;
    EXPECT_GE(s->w, 640);
    EXPECT_GE(s->h, 360);
    // A 2×2 unit square in a view 10 units high, at the centre.
    const int cx = s->w / 2, cy = s->h / 2, half = s->h / 10;
    EXPECT_TRUE(test::near(test::pixel(s, cx, cy), test::kRed)) << test::pixel(s, cx, cy);
    EXPECT_TRUE(test::near(test::pixel(s, cx + half - 3, cy - half + 3), test::kRed));
    EXPECT_TRUE(test::near(test::pixel(s, cx + half + 4, cy), test::Rgba{0x20, 0x40, 0x60}))
        << test::pixel(s, cx + half + 4, cy);
    EXPECT_TRUE(test::near(test::pixel(s, 3, 3), test::Rgba{0x20, 0x40, 0x60})) << test::pixel(s, 3, 3);
    SDL_FreeSurface(s);
}

// The browser's canvas: crisp on a phone without filling more pixels than pay, and never past what
// the GPU can hold in one texture (past it, nothing draws at all).
TEST(Window, ACanvasGetsPixelsByItsPageSizeWithinTheRatioAndTextureLimits) {
    struct Case {
        double cssW, cssH, ratio;
        int maxTexture;
        std::optional<std::pair<int, int>> pixels;
    };
    const Case cases[] = {
        {915, 412, 1, 8192, std::pair{915, 412}},
        {915, 412, 2.625, 8192, std::pair{1830, 824}},  // a phone's own ratio, capped at 2
        {1280, 720, 1.5, 0, std::pair{1920, 1080}},     // no limit known
        {2400, 1080, 3, 8192, std::pair{4800, 2160}},
        {5000, 2000, 2, 8192, std::pair{8192, 3276}},  // the texture limit wins over the ratio
        {5000, 2000, 2, 4096, std::pair{4096, 1638}},
        {412, 915, 3, 1372, std::pair{617, 1372}},  // portrait: the longer side is the height
        {915, 412, 0, 8192, std::pair{915, 412}},   // a ratio the page did not say: 1
        {915, 412, std::nan(""), 8192, std::pair{915, 412}},
        {40000, 100, 1, 4096, std::pair{10000, 25}},  // a quarter at least, even past the limit
        {0, 412, 2, 8192, std::nullopt},              // not laid out yet
        {915, 0.5, 2, 8192, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(canvasPixels(c.cssW, c.cssH, c.ratio, c.maxTexture), c.pixels)
            << c.cssW << "x" << c.cssH << " at " << c.ratio << ", max " << c.maxTexture;
    }
}

TEST(Window, NoDisplayIsSaidUnlessTheDriverWasAskedFor) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> env;
        const char* driver;
        bool available;
    };
    const Case cases[] = {
        {"X display", {{"DISPLAY", ":0"}}, "x11", true},
        {"Wayland display", {{"WAYLAND_DISPLAY", "wayland-0"}}, "wayland", true},
        {"before the driver is known", {{"DISPLAY", ":1"}}, "", true},
        {"SDL fell back to offscreen", {{"DISPLAY", ":0"}}, "offscreen", false},
        {"SDL fell back to dummy", {{"WAYLAND_DISPLAY", "w"}}, "dummy", false},
        {"the user asked for offscreen", {{"SDL_VIDEODRIVER", "offscreen"}}, "offscreen", true},
        {"the user asked for dummy", {{"SDL_VIDEODRIVER", "dummy"}, {"DISPLAY", ""}}, "dummy", true},
#if defined(__linux__)
        {"no display server", {}, "", false},
        {"empty display variables", {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, "x11", false},
        {"an empty driver request is no request", {{"SDL_VIDEODRIVER", ""}}, "", false},
#endif
    };
    for (const Case& c : cases) {
        const auto env = [&](const char* name) -> const char* {
            const auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(displayAvailable(env, c.driver), c.available) << c.name;
    }
}

#if defined(__linux__)
TEST(Window, APlainStartWithoutADisplaySaysHowToRunHeadless) {
    // A display named but not served: the graphics driver's early start finds nothing to load
    // from and the launch still ends with the same advice, not a hang or a crash.
    const char* environments[] = {"-u DISPLAY -u WAYLAND_DISPLAY", "-u WAYLAND_DISPLAY DISPLAY=:3917"};
    for (const char* environment : environments) {
        test::TempDir dir;
        const test::RunResult r =
            test::runCommand(std::string("env -u SDL_VIDEODRIVER ") + environment + " " + TV_TEST_BINARY +
                             " --frames 5 --data-dir " + dir.path().string());
        EXPECT_NE(r.code, 0) << environment << ": " << r.output;
        EXPECT_NE(r.output.find(kNoDisplayMessage), std::string::npos) << environment << ": " << r.output;
    }
}
#endif

}  // namespace
}  // namespace tv
