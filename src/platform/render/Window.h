#pragma once
// The game's window: frames paced by the screen, beside the headless runs that have none.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

class World;
class RenderSystem;

// An event of the window system, handed on as it came; only the platform code that reads events
// (Input::handleEvent) looks inside.
struct WindowEvent;
using WindowEventHandler = std::function<void(const WindowEvent&)>;

struct WindowOptions {
    std::string title = "Tarvek Front";
    int width = 1280;  // points; the window can be resized down to 640×360
    int height = 720;
    int maxFps = 60;      // frame cap on top of vsync; 0: vsync only
    std::string capture;  // when set, the last frame drawn is saved to this PNG
    // Told how long each frame's step took (seconds), waiting for the screen left out.
    std::function<void(double)> frameDone;
};

// Opens the window and draws `render`'s world in it, stepping `world` by the real time passed,
// until the window is closed or `done` says so; then closes it. F11 switches fullscreen. Every
// window event goes to each handler of `events`, in order. Returns the exit code: 1 when no
// window opens or the capture cannot be written, or when there is no display to show it on.
int runWindow(World& world, RenderSystem& render, const WindowOptions& options,
              const std::vector<WindowEventHandler>& events, const std::function<bool()>& done);

#ifdef __EMSCRIPTEN__
// The browser's form of runWindow: opens the canvas's renderer, then leaves each frame to the
// browser's animation frames and returns at once (0, or the exit code when nothing opened). The
// loop owns what it is given; `world` and `render` must outlive it. `finished` gets the exit code
// once `done` says so or the page quits, after the window has closed.
int startWindowInBrowser(World& world, RenderSystem& render, const WindowOptions& options,
                         std::vector<WindowEventHandler> events, std::function<bool()> done,
                         std::function<void(int)> finished);
#endif

// Whether a window would be seen. `env` reads an environment variable (null when unset); `driver`
// is the video driver picked, empty before it is known. A driver asked for in SDL_VIDEODRIVER is
// always taken at its word; otherwise no display server (Linux), or a driver that draws nowhere
// ("offscreen", "dummy"), means no display.
bool displayAvailable(const std::function<const char*(const char*)>& env, std::string_view driver);

inline constexpr const char* kNoDisplayMessage = "no display found: run with --headless, or under xvfb-run";

}  // namespace tv
