#pragma once
// Small sprite assets written for a test, a software backend to draw them, and pixel probes.
#include "platform/assets/Assets.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/detail/SdlRenderBackend.h"
#include "support/TestWorld.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace tv::test {

struct Rgba {
    int r = 0, g = 0, b = 0, a = 255;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

inline std::ostream& operator<<(std::ostream& os, const Rgba& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

inline Rgba pixel(SDL_Surface* s, int x, int y) {
    EXPECT_TRUE(s && x >= 0 && y >= 0 && x < s->w && y < s->h) << "probe (" << x << ", " << y << ") outside";
    if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return {};
    Uint32 v = 0;
    std::memcpy(&v, static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel,
                s->format->BytesPerPixel);
    Rgba c;
    Uint8 r, g, b, a;
    SDL_GetRGBA(v, s->format, &r, &g, &b, &a);
    c = {r, g, b, a};
    return c;
}

// A pixel of an RGBA32 picture (a sprite's).
inline Rgba pixel(const PixelView& p, int x, int y) {
    EXPECT_TRUE(p && x >= 0 && y >= 0 && x < p.width && y < p.height)
        << "probe (" << x << ", " << y << ") outside";
    if (!p || x < 0 || y < 0 || x >= p.width || y >= p.height) return {};
    const auto* px = static_cast<const Uint8*>(p.data) + y * p.pitch + x * 4;
    return {px[0], px[1], px[2], px[3]};
}

// Renderers differ by a colour level here and there, and edges are smoothed.
inline bool near(Rgba a, Rgba b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

inline const Rgba kRed{255, 0, 0};
inline const Rgba kGreen{0, 255, 0};
inline const Rgba kBlue{0, 0, 255};
inline const Rgba kWhite{255, 255, 255};
inline const Rgba kBlack{0, 0, 0};

inline std::string solidSvg(int w, int h, const std::string& fill) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
           std::to_string(h) + "\"><rect width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
           "\" fill=\"" + fill + "\"/></svg>";
}

// Left half blue, right half green: shows which way a sprite faces.
inline std::string twoToneSvg(int w, int h) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
           std::to_string(h) + "\"><rect width=\"" + std::to_string(w / 2) + "\" height=\"" +
           std::to_string(h) + "\" fill=\"#0000FF\"/><rect x=\"" + std::to_string(w / 2) + "\" width=\"" +
           std::to_string(w - w / 2) + "\" height=\"" + std::to_string(h) + "\" fill=\"#00FF00\"/></svg>";
}

// Top half red, bottom half white: shows which way up a sprite is.
inline std::string topBottomSvg(int w, int h) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
           std::to_string(h) + "\"><rect width=\"" + std::to_string(w) + "\" height=\"" +
           std::to_string(h / 2) + "\" fill=\"#FF0000\"/><rect y=\"" + std::to_string(h / 2) + "\" width=\"" +
           std::to_string(w) + "\" height=\"" + std::to_string(h - h / 2) + "\" fill=\"#FFFFFF\"/></svg>";
}

// An assets folder of its own for the test's lifetime; the previous one comes back afterwards.
class RenderAssets {
public:
    RenderAssets() : previous_(Assets::root()) {
        dir_.write("Test/red.svg", solidSvg(100, 100, "#FF0000"));
        dir_.write("Test/blue.svg", solidSvg(100, 100, "#0000FF"));
        dir_.write("Test/white.svg", solidSvg(100, 100, "#FFFFFF"));
        dir_.write("Test/twotone.svg", twoToneSvg(200, 100));
        dir_.write("Test/topbottom.svg", topBottomSvg(100, 200));
        dir_.write("Test/corner.svg", solidSvg(100, 50, "#FF0000"));
        dir_.write("Test/corner.meta.json",
                   R"({"pixelsPerUnit": 50, "pivot": [0, 0], "border": [1, 2, 3, 4]})");
        Assets::setRoot(dir_.path());
        Sprites::clear();
        AnimatorController::clearCache();
    }
    ~RenderAssets() {
        Assets::setRoot(previous_);
        Sprites::clear();
        AnimatorController::clearCache();
    }
    const TempDir& dir() const { return dir_; }
    void write(const std::string& relative, const std::string& content) const {
        dir_.write(relative, content);
        Assets::reload();
    }

private:
    TempDir dir_;
    std::filesystem::path previous_;
};

// A world with a main camera looking at the origin and a software output of w×h pixels.
// The default view: 400×200 pixels, orthographic size 1, so 100 pixels per world unit and the
// world's origin at pixel (200, 100).
class DrawFixture {
public:
    explicit DrawFixture(int w = 400, int h = 200, float orthographicSize = 1)
        : backend_(SdlRenderBackend::createSoftware(w, h)) {
        GameObject& cam = world.CreateGameObject("Main Camera");
        cam.setTag("MainCamera");
        cam.transform().setPosition({0, 0, -10});
        camera = &cam.AddComponent<Camera>();
        camera->orthographicSize = orthographicSize;
        camera->backgroundColor = Color::black();
        render = &world.addSystem<RenderSystem>();
        Screen::setSize(w, h);
    }
    ~DrawFixture() { SDL_FreeSurface(shot_); }

    SpriteRenderer& sprite(const std::string& resourcePath, Vec3 position,
                           const std::string& name = "Sprite") {
        GameObject& go = world.CreateGameObject(name);
        go.transform().setPosition(position);
        auto& sr = go.AddComponent<SpriteRenderer>();
        sr.sprite = Sprites::load(resourcePath);
        EXPECT_TRUE(sr.sprite) << resourcePath;
        return sr;
    }

    // Draws the world and reads the output back.
    SDL_Surface* draw() {
        SDL_FreeSurface(shot_);
        render->render(world, *backend_);
        shot_ = backend_->readPixels();
        return shot_;
    }
    Rgba at(int x, int y) { return pixel(shot_, x, y); }
    RenderBackend& backend() { return *backend_; }

    World world;
    Camera* camera = nullptr;
    RenderSystem* render = nullptr;

private:
    std::unique_ptr<SdlRenderBackend> backend_;
    SDL_Surface* shot_ = nullptr;
};

// The game's own pictures, for tests that draw them in a real window (under a display, as the
// ctest render.window gives): the assets folder, a main camera of orthographic size 5 looking at
// the origin, and a render system.
struct WindowScene {
    WindowScene() {
        Assets::setRoot(TV_ASSETS_DIR_FOR_TESTS);
        Sprites::clear();
        GameObject& cam = world.CreateGameObject("Main Camera");
        cam.setTag("MainCamera");
        cam.transform().setPosition({0, 0, -10});
        cam.AddComponent<Camera>().orthographicSize = 5;
        render = &world.addSystem<RenderSystem>();
    }
    World world;
    RenderSystem* render = nullptr;
};

// How far two pictures of one size stand apart, by their worst colour channel (alpha aside).
struct PixelDiff {
    int worst = 0, differing = 0;
    int lit = 0;  // pixels of `b` that are not black
    int pixels = 0;
};
inline PixelDiff compare(SDL_Surface* a, SDL_Surface* b) {
    PixelDiff c;
    c.pixels = a->w * a->h;
    for (int y = 0; y < a->h; ++y) {
        for (int x = 0; x < a->w; ++x) {
            const Rgba p = pixel(a, x, y), q = pixel(b, x, y);
            const int d = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
            c.worst = std::max(c.worst, d);
            c.differing += d > 0;
            c.lit += q.r + q.g + q.b > 0;
        }
    }
    return c;
}

// What `draw(SdlRenderBackend&)` draws in a hidden 640×360 window, read back; null when no
// window or renderer could be made.
template <class Draw>
SDL_Surface* drawnInHiddenWindow(const char* title, Draw&& draw) {
    SDL_Window* window = SDL_CreateWindow(title, 0, 0, 640, 360, SDL_WINDOW_HIDDEN);
    SDL_Renderer* r = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    SDL_Surface* out = nullptr;
    if (r) {
        SdlRenderBackend backend(r);
        draw(backend);
        out = backend.readPixels();
    }
    if (window) SDL_DestroyWindow(window);
    return out;
}

struct RunResult {
    int code;
    std::string output;
};

inline RunResult runCommand(const std::string& cmd) {
    FILE* p = ::popen((cmd + " 2>&1").c_str(), "r");
    std::string out;
    std::array<char, 512> buf{};
    while (p && std::fgets(buf.data(), int(buf.size()), p)) out += buf.data();
    const int status = p ? ::pclose(p) : -1;
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

inline SDL_Surface* loadPng(const std::filesystem::path& file) {
    SDL_Surface* s = IMG_Load(file.string().c_str());
    if (!s) return nullptr;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    return c;
}

}  // namespace tv::test
