#pragma once
// Process-wide facts of the running application, and start-up steps that must run once before the
// first scene is loaded (registered from anywhere with TV_BEFORE_FIRST_SCENE).
#include <functional>
#include <string>

namespace tv {

class Application {
public:
    // The frame rate the window loop holds at most; 0 leaves it to vsync alone.
    static int targetFrameRate;
    // The build's version ("0.1.0").
    static std::string version();
    // Asks the frame loop to end after this frame (the back key held in a menu). In the browser
    // the page is left as well, back to where the player came from (web/phone.js).
    static void Quit();
    static bool quitRequested() { return quitRequested_; }
    static void clearQuit() { quitRequested_ = false; }

    static void addBeforeFirstScene(const char* name, std::function<void()> step);
    // Runs every registered step once, in registration order. The app calls it before the first scene.
    static void runBeforeFirstScene();

private:
    static inline bool quitRequested_ = false;
};

namespace detail {
struct BeforeFirstScene {
    BeforeFirstScene(const char* name, void (*step)()) { Application::addBeforeFirstScene(name, step); }
};
}  // namespace detail

}  // namespace tv

#define TV_BEFORE_FIRST_SCENE(fn) \
    [[maybe_unused]] static const ::tv::detail::BeforeFirstScene tv_before_first_scene_##fn(#fn, &fn)
