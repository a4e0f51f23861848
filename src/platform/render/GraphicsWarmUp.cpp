#include "platform/render/GraphicsWarmUp.h"

#include "platform/core/Log.h"

#include <cstdlib>
#include <cstring>
#include <system_error>
#include <thread>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#define TV_GRAPHICS_WARM_UP 1
#endif

namespace tv {

#ifdef TV_GRAPHICS_WARM_UP
namespace {

// Looked up at run time: the program links neither Xlib nor GL, SDL loads them.
using InitThreads = int (*)();
using OpenDisplay = void* (*)(const char*);
using CloseDisplay = int (*)(void*);
using DefaultScreen = int (*)(void*);
using QueryExtensions = const char* (*)(void*, int);

struct WarmUp {
    std::thread worker;
    void* x11 = nullptr;
    void* gl = nullptr;
    void* display = nullptr;

    ~WarmUp() { end(); }

    template <class F>
    F find(void* library, const char* name) {
        return library ? reinterpret_cast<F>(dlsym(library, name)) : nullptr;
    }

    void run() {
        gl = dlopen("libGL.so.1", RTLD_NOW | RTLD_LOCAL);
        const auto open = find<OpenDisplay>(x11, "XOpenDisplay");
        const auto screen = find<DefaultScreen>(x11, "XDefaultScreen");
        const auto query = find<QueryExtensions>(gl, "glXQueryExtensionsString");
        if (!open || !screen || !query) return;
        display = open(nullptr);
        // The first question about a screen's GLX loads its driver and sets the driver up.
        if (display) query(display, screen(display));
    }

    void end() {
        if (worker.joinable()) worker.join();
        // Mesa lets the driver go with the last connection that used it; the window's holds it now.
        if (const auto close = find<CloseDisplay>(x11, "XCloseDisplay"); display && close) close(display);
        display = nullptr;
        if (gl) dlclose(gl);
        if (x11) dlclose(x11);
        gl = x11 = nullptr;
    }
};

WarmUp& warmUp() {
    static WarmUp w;
    return w;
}

// SDL picks X11 when there is a display and no other driver is asked for.
bool onX11() {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return false;
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return !driver || !*driver || std::strcmp(driver, "x11") == 0;
}

}  // namespace

void startGraphicsWarmUp() {
    WarmUp& w = warmUp();
    if (w.x11 || !onX11()) return;
    w.x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    // Two threads are about to use Xlib; older Xlibs are safe for that only when told first,
    // before any connection is opened.
    const auto initThreads = w.find<InitThreads>(w.x11, "XInitThreads");
    if (!initThreads || !initThreads()) return;
    try {
        w.worker = std::thread([&w] { w.run(); });
    } catch (const std::system_error& e) {
        log::warn("render", "no worker to load the graphics driver ahead ({})", e.what());
    }
}

void endGraphicsWarmUp() {
    warmUp().end();
}

#else

void startGraphicsWarmUp() {}
void endGraphicsWarmUp() {}

#endif

}  // namespace tv
