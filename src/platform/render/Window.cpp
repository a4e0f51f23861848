#include "platform/render/Window.h"

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screenshot.h"
#include "platform/render/detail/SdlRenderBackend.h"
#include "platform/render/detail/SdlWindow.h"

#include <SDL.h>

#include <cstdlib>
#include <memory>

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

bool set(const char* value) {
    return value && *value;
}

}  // namespace

bool displayAvailable(const std::function<const char*(const char*)>& env, std::string_view driver) {
    if (set(env("SDL_VIDEODRIVER"))) return true;
#if defined(__linux__)
    if (!set(env("DISPLAY")) && !set(env("WAYLAND_DISPLAY"))) return false;
#endif
    return driver != "offscreen" && driver != "dummy";
}

int runWindow(World& world, RenderSystem& render, const WindowOptions& o,
              const std::vector<WindowEventHandler>& events, const std::function<bool()>& done) {
    const auto env = [](const char* name) -> const char* { return std::getenv(name); };
    // SDL falls back to a driver that draws nowhere: the game would run unseen.
    if (!displayAvailable(env, "")) {
        log::error("app", "{}", kNoDisplayMessage);
        return 1;
    }
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log::error("app", "cannot open a window: {}", SDL_GetError());
        return 1;
    }
    if (const char* driver = SDL_GetCurrentVideoDriver(); !displayAvailable(env, driver ? driver : "")) {
        log::error("app", "{}", kNoDisplayMessage);
        SDL_Quit();
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          o.width, o.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer = window ? createWindowRenderer(window) : nullptr;
    if (!renderer) {
        log::error("app", "cannot open a window: {}", SDL_GetError());
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }
    SDL_SetWindowMinimumSize(window, 640, 360);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    render.setBackend(std::make_unique<SdlRenderBackend>(renderer));
    const glm::ivec2 size = render.backend()->outputSize();
    Screen::setSize(size.x, size.y);
    log::info("app", "window {}x{} pixels, renderer {}", size.x, size.y, info.name);

    const double freq = double(SDL_GetPerformanceFrequency());
    // The tighter of the player's cap and the one the game asked for at start-up.
    int cap = o.maxFps;
    if (Application::targetFrameRate > 0 && (cap <= 0 || Application::targetFrameRate < cap)) {
        cap = Application::targetFrameRate;
    }
    const double minFrame = cap > 0 ? 1.0 / cap : 0.0;
    uint64_t last = SDL_GetPerformanceCounter();
    bool quit = false;
    while (!quit && !done()) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) quit = true;
            if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat)
                toggleFullscreen(window);
            for (const auto& handle : events) handle(windowEvent(e));
        }
        const uint64_t now = SDL_GetPerformanceCounter();
        world.step(float(double(now - last) / freq));
        last = now;
        // Vsync paces most screens; the cap covers those without it.
        const double spent = double(SDL_GetPerformanceCounter() - now) / freq;
        if (o.frameDone) o.frameDone(spent);
        if (spent < minFrame) SDL_Delay(Uint32((minFrame - spent) * 1000));
    }
    int rc = 0;
    if (!o.capture.empty()) {
        render.render(world, *render.backend());
        if (!savePng(*render.backend(), o.capture)) rc = 1;
        render.backend()->present();
    }
    render.setBackend(nullptr);  // the renderer goes before its window
    SDL_DestroyWindow(window);
    SDL_Quit();
    return rc;
}

}  // namespace tv
