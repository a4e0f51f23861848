/*
 * Holds process-wide state: the frame rate limit, the quit request and a list of start-up steps,
 * which runs in the order the steps were added.
 */
#include "platform/core/Application.h"

#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#ifndef TV_VERSION
#define TV_VERSION "0.0.0"
#endif

namespace tv {
namespace {

struct Step {
    const char* name;
    std::function<void()> run;
};

// A local static is built on first use, so static initialisers in other source files can add steps
// whatever order they run in.
std::vector<Step>& steps() {
    static std::vector<Step> list;
    return list;
}

#ifdef __EMSCRIPTEN__
// clang-format off
EM_JS(void, tv_js_leave_page, (), {
    if (Module.tvLeavePage) Module.tvLeavePage();
});
// clang-format on
#endif

}  // namespace

int Application::targetFrameRate = 0;

void Application::Quit() {
#ifdef __EMSCRIPTEN__
    // Repeated requests leave the page once, until clearQuit resets the flag.
    if (!quitRequested_) tv_js_leave_page();
#endif
    quitRequested_ = true;
}

std::string Application::version() {
    return TV_VERSION;
}

void Application::addBeforeFirstScene(const char* name, std::function<void()> step) {
    steps().push_back({name, std::move(step)});
}

void Application::runBeforeFirstScene() {
    for (const Step& s : steps()) s.run();
}

}  // namespace tv
