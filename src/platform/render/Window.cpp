#include "platform/render/Window.h"

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/GraphicsWarmUp.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screenshot.h"
#include "platform/render/Sprite.h"
#include "platform/render/detail/SdlRenderBackend.h"
#include "platform/render/detail/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>
#endif

// emscripten keeps SDL 1's SDL.h on its own include path; the build must put SDL 2's first.
static_assert(SDL_MAJOR_VERSION == 2, "SDL 2's headers are needed, found another SDL.h first");

namespace tv {
namespace {

void toggleFullscreen(SDL_Window* window) {
    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// The window's renderer: accelerated with vsync where there is one, else the software renderer.
SDL_Renderer* createWindowRenderer(SDL_Window* window) {
    if (SDL_Renderer* r =
            SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)) {
        return r;
    }
    log::warn("app", "no accelerated renderer ({}); drawing in software", SDL_GetError());
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

// What the window starts and stops; the sound device is the audio backend's own.
constexpr Uint32 kWindowSystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;

bool set(const char* value) {
    return value && *value;
}

}  // namespace

std::optional<std::pair<int, int>> canvasPixels(double cssWidth, double cssHeight, double pixelRatio,
                                                int maxTexture) {
    if (!(cssWidth >= 1 && cssHeight >= 1) || !std::isfinite(cssWidth) || !std::isfinite(cssHeight))
        return std::nullopt;
    double ratio = std::isfinite(pixelRatio) && pixelRatio > 0 ? pixelRatio : 1.0;
    ratio = std::min(ratio, kMaxCanvasPixelRatio);
    if (maxTexture > 0) ratio = std::min(ratio, maxTexture / std::max(cssWidth, cssHeight));
    // A canvas absurdly long for the GPU still keeps a quarter of its pixels: coarser is unreadable.
    ratio = std::max(ratio, 0.25);
    // The epsilon keeps a side that lands exactly on the limit from rounding down below it.
    const auto side = [ratio](double css) { return std::max(1, int(std::floor(css * ratio + 1e-6))); };
    return std::pair{side(cssWidth), side(cssHeight)};
}

bool displayAvailable(const std::function<const char*(const char*)>& env, std::string_view driver) {
    if (set(env("SDL_VIDEODRIVER"))) return true;
#if defined(__linux__)
    if (!set(env("DISPLAY")) && !set(env("WAYLAND_DISPLAY"))) return false;
#endif
    return driver != "offscreen" && driver != "dummy";
}

namespace {

// One window's frames: opened once, stepped a frame at a time by whoever paces them (a loop of our
// own on the desktop, the browser's animation frames on the web), closed once. It owns all it uses,
// so the browser can call it long after the function that opened it has returned.
class WindowLoop {
public:
    WindowLoop(World& world, RenderSystem& render, WindowOptions options,
               std::vector<WindowEventHandler> events, std::function<bool()> done)
        : world_(world),
          render_(render),
          o_(std::move(options)),
          events_(std::move(events)),
          done_(std::move(done)) {}
    WindowLoop(const WindowLoop&) = delete;
    WindowLoop& operator=(const WindowLoop&) = delete;

    // 0 when the window is open, else the exit code.
    int open();
    // Steps one frame; false once the window is closed or `done` says so (nothing is stepped then).
    bool frame();
    // Saves the capture, closes the window; the exit code.
    int close();
#ifdef __EMSCRIPTEN__
    // The drawing buffer follows the canvas's size on the page, at a pixel ratio the GPU can take.
    void fitCanvas();
    std::function<void(int)> finished;
#endif

private:
    World& world_;
    RenderSystem& render_;
    WindowOptions o_;
    std::vector<WindowEventHandler> events_;
    std::function<bool()> done_;
    SDL_Window* window_ = nullptr;
    double freq_ = 1;
    double minFrame_ = 0;
    uint64_t last_ = 0;
    bool quit_ = false;
    int maxTexture_ = 0;
};

int WindowLoop::open() {
    const auto env = [](const char* name) -> const char* { return std::getenv(name); };
    // SDL falls back to a driver that draws nowhere: the game would run unseen.
    if (!displayAvailable(env, "")) {
        log::error("app", "{}", kNoDisplayMessage);
        return 1;
    }
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    if (SDL_InitSubSystem(kWindowSystems) != 0) {
        log::error("app", "cannot open a window: {}", SDL_GetError());
        return 1;
    }
    if (const char* driver = SDL_GetCurrentVideoDriver(); !displayAvailable(env, driver ? driver : "")) {
        log::error("app", "{}", kNoDisplayMessage);
        SDL_QuitSubSystem(kWindowSystems);
        return 1;
    }
#ifdef __EMSCRIPTEN__
    // The page sizes the canvas; fitCanvas sets its pixels, so SDL's own resizing stays out.
    const Uint32 flags = 0;
#else
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
#endif
    window_ = SDL_CreateWindow(o_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o_.width,
                               o_.height, flags);
    SDL_Renderer* renderer = window_ ? createWindowRenderer(window_) : nullptr;
    endGraphicsWarmUp();
    if (!renderer) {
        log::error("app", "cannot open a window: {}", SDL_GetError());
        if (window_) SDL_DestroyWindow(window_);
        window_ = nullptr;
        SDL_QuitSubSystem(kWindowSystems);
        return 1;
    }
#ifndef __EMSCRIPTEN__
    SDL_SetWindowMinimumSize(window_, 640, 360);
#endif
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    // A picture larger than the GPU takes would draw nothing at all.
    maxTexture_ = std::min(info.max_texture_width, info.max_texture_height);
    Sprites::setMaxPictureSide(maxTexture_);
    render_.setBackend(std::make_unique<SdlRenderBackend>(renderer));
#ifdef __EMSCRIPTEN__
    fitCanvas();
#endif
    const glm::ivec2 size = render_.backend()->outputSize();
    Screen::setSize(size.x, size.y);
    log::info("app", "window {}x{} pixels, renderer {}", size.x, size.y, info.name);

    freq_ = double(SDL_GetPerformanceFrequency());
    // The tighter of the player's cap and the one the game asked for at start-up.
    int cap = o_.maxFps;
    if (Application::targetFrameRate > 0 && (cap <= 0 || Application::targetFrameRate < cap)) {
        cap = Application::targetFrameRate;
    }
    minFrame_ = cap > 0 ? 1.0 / cap : 0.0;
    last_ = SDL_GetPerformanceCounter();
    return 0;
}

bool WindowLoop::frame() {
    if (quit_ || done_()) return false;
#ifdef __EMSCRIPTEN__
    // The browser calls at the screen's rate; a 120 Hz screen still gets the game's cap. A frame
    // that comes a little early (the calls jitter) is not one to skip.
    if (double(SDL_GetPerformanceCounter() - last_) / freq_ < minFrame_ * 0.75) return true;
#endif
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) quit_ = true;
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) toggleFullscreen(window_);
        for (const auto& handle : events_) handle(windowEvent(e));
    }
    const uint64_t now = SDL_GetPerformanceCounter();
    world_.step(float(double(now - last_) / freq_));
    last_ = now;
    const double spent = double(SDL_GetPerformanceCounter() - now) / freq_;
    if (o_.frameDone) o_.frameDone(spent);
#ifndef __EMSCRIPTEN__
    // Vsync paces most screens; the cap covers those without it.
    if (spent < minFrame_) SDL_Delay(Uint32((minFrame_ - spent) * 1000));
#endif
    return true;
}

int WindowLoop::close() {
    int rc = 0;
    if (!o_.capture.empty()) {
        render_.render(world_, *render_.backend());
        if (!savePng(*render_.backend(), o_.capture)) rc = 1;
        render_.backend()->present();
    }
    render_.setBackend(nullptr);  // the renderer goes before its window
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_QuitSubSystem(kWindowSystems);
    return rc;
}

#ifdef __EMSCRIPTEN__
void WindowLoop::fitCanvas() {
    double cssW = 0, cssH = 0;
    if (emscripten_get_element_css_size("#canvas", &cssW, &cssH) != EMSCRIPTEN_RESULT_SUCCESS) return;
    const auto size = canvasPixels(cssW, cssH, emscripten_get_device_pixel_ratio(), maxTexture_);
    if (!size) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (size->first != w || size->second != h) SDL_SetWindowSize(window_, size->first, size->second);
}

std::unique_ptr<WindowLoop>& browserLoop() {
    static std::unique_ptr<WindowLoop> loop;
    return loop;
}

void browserFrame() {
    WindowLoop& loop = *browserLoop();
    loop.fitCanvas();
    if (loop.frame()) return;
    emscripten_cancel_main_loop();
    const int rc = loop.close();
    auto finished = std::move(loop.finished);
    browserLoop().reset();
    if (finished) finished(rc);
}
#endif

}  // namespace

int runWindow(World& world, RenderSystem& render, const WindowOptions& o,
              const std::vector<WindowEventHandler>& events, const std::function<bool()>& done) {
    WindowLoop loop(world, render, o, events, done);
    if (const int rc = loop.open(); rc != 0) return rc;
    while (loop.frame()) {
    }
    return loop.close();
}

#ifdef __EMSCRIPTEN__
int startWindowInBrowser(World& world, RenderSystem& render, const WindowOptions& o,
                         std::vector<WindowEventHandler> events, std::function<bool()> done,
                         std::function<void(int)> finished) {
    auto loop = std::make_unique<WindowLoop>(world, render, o, std::move(events), std::move(done));
    if (const int rc = loop->open(); rc != 0) return rc;
    loop->finished = std::move(finished);
    browserLoop() = std::move(loop);
    // 0 fps: each browser animation frame. No simulated infinite loop: this returns, and so can main.
    emscripten_set_main_loop(browserFrame, 0, 0);
    return 0;
}
#endif

}  // namespace tv
