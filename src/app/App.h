#pragma once
// The application: command line, then the frame loop in a window or headless.
#include "platform/render/Window.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tv {

struct AppOptions {
    bool headless = false;
    // Empty: the main menu, or the battle when the stand-in player plays it (--autoplay).
    std::string scene;
    std::optional<double> seconds;  // of game time
    std::optional<uint64_t> frames;
    std::optional<uint64_t> seed;
    std::string dataDir;                                    // empty: the user's data folder
    std::string assetsDir;                                  // empty: TV_ASSETS or the build's assets folder
    std::vector<std::pair<std::string, std::string>> sets;  // --set KEY=VALUE, in order
    std::string screenshot;  // --screenshot FILE.png: draw the scene at `at` seconds, then exit
    double at = 0;
    int width = 1280;  // --size WxH of the screenshot
    int height = 720;
    std::string capture;                 // --capture FILE.png: in a window, save the last frame drawn
    int maxFps = 60;                     // frame cap of the window, on top of vsync
    bool autoplay = false;               // --autoplay: a stand-in presses the battle's buttons
    std::string events;                  // --events FILE: the battle's event log, one JSON object a line
    bool offline = false;                // --offline: no connection probe, no remote switches
    std::vector<std::string> probeUrls;  // --probe-url, replacing the built-in endpoints
    std::string remoteConfigUrl;         // --remote-config-url
    std::string trustedCertificates;     // --trust-certificates FILE.pem
    std::string script;  // --script FILE: a run played through the interface (app/ScriptDriver.h)
    bool stats = false;  // --stats: frame statistics at the end of the run
};

class World;

// Window events go to every handler, in the order they were added (input, interface...).
using EventHandlers = std::vector<WindowEventHandler>;

// Adds the engine systems every run has, windowed or not. Systems that want window events add
// a handler to `events`; headless runs never call them.
void installSystems(World& world, const AppOptions& options, bool headless, EventHandlers& events);

// Parses argv into `out`. Returns -1 to go on, or the exit code (0 after --help, 2 for bad arguments).
int parseCommandLine(int argc, char** argv, AppOptions& out);

// Parses the command line, then runs the game in a window or headless. Returns the exit code.
int runApp(int argc, char** argv);
int runApp(const AppOptions& options);

// Headless frames advance this much real time each, as fast as the machine goes.
inline constexpr float kHeadlessFrameTime = 1.0f / 60.0f;

}  // namespace tv
