// The graphics driver's early start: on an X display it leaves the process with the GL vendor's
// library loaded before any window asks for it. Runs when TV_WINDOW_TEST is set, in a process of
// its own (the ctest render.warmup under xvfb-run), so that nothing else has loaded GL before.
#include "platform/render/GraphicsWarmUp.h"

#include <dlfcn.h>
#include <link.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace tv {
namespace {

// libglvnd's vendor libraries: libGLX_mesa, libGLX_nvidia, ...
bool vendorLoaded() {
    bool found = false;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            if (info->dlpi_name && std::string(info->dlpi_name).find("libGLX_") != std::string::npos)
                *static_cast<bool*>(out) = true;
            return 0;
        },
        &found);
    return found;
}

TEST(GraphicsWarmUpWindow, LoadsTheGlVendorBeforeAnyWindow) {
    if (!std::getenv("TV_WINDOW_TEST")) GTEST_SKIP() << "needs an X display: the ctest render.warmup";
    ASSERT_FALSE(vendorLoaded()) << "GL was loaded before the test; it proves nothing";
    // Held as a window's renderer would hold it, so that the vendor stays once the worker lets go.
    void* gl = dlopen("libGL.so.1", RTLD_NOW | RTLD_LOCAL);
    ASSERT_TRUE(gl) << dlerror();
    EXPECT_FALSE(vendorLoaded()) << "libGL alone loads no vendor";
    startGraphicsWarmUp();
    endGraphicsWarmUp();
    EXPECT_TRUE(vendorLoaded());
    endGraphicsWarmUp();  // a second end, as after a window that failed to open, is harmless
    dlclose(gl);
}

}  // namespace
}  // namespace tv
