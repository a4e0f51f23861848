#include "platform/core/Application.h"

#include <vector>

#ifndef TV_VERSION
#define TV_VERSION "0.0.0"
#endif

namespace tv {
namespace {

struct Step {
    const char* name;
    std::function<void()> run;
};

std::vector<Step>& steps() {
    static std::vector<Step> list;
    return list;
}

}  // namespace

int Application::targetFrameRate = 0;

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
