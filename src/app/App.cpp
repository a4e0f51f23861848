#include "app/App.h"

#include "app/AutoPlayer.h"
#include "app/ScriptDriver.h"
#include "app/StatsView.h"
#include "battle/GameManager.h"

#include "platform/assets/Assets.h"
#include "platform/assets/SceneFiles.h"
#include "platform/audio/Audio.h"
#include "platform/core/Application.h"
#include "platform/core/EventLog.h"
#include "platform/core/Log.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/device/Notifications.h"
#include "platform/input/Input.h"
#include "platform/net/Http.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/GraphicsWarmUp.h"
#include "platform/render/RasterCache.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screenshot.h"
#include "platform/render/Window.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/UISystem.h"
#include "services/OfflineMode.h"
#include "services/ServiceAddresses.h"
#include "settings/StoredKeys.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <thread>
#include <tuple>

namespace tv {
namespace {

bool loadProjectSettings() {
    const auto file = Assets::resolve("ProjectSettings", {".json"});
    if (!file) {
        log::error("app", "no ProjectSettings.json in '{}'", Assets::root().string());
        return false;
    }
    try {
        ProjectSettings::load(Assets::readJson(*file), file->string());
        return true;
    } catch (const DataError& e) {
        log::error("app", "{}", e.what());
        return false;
    }
}

// Whole numbers only: from_chars takes no sign, spaces or trailing junk.
template <class T>
std::optional<T> parseWhole(std::string_view s) {
    T v{};
    const char* end = s.data() + s.size();
    const auto [p, ec] = std::from_chars(s.data(), end, v);
    if (s.empty() || ec != std::errc() || p != end) return std::nullopt;
    return v;
}

// Game time far beyond any battle, yet small enough that its frame count cannot overflow.
constexpr double kMaxSeconds = 1e7;
constexpr uint64_t kMaxFrames = 1'000'000'000;
constexpr int kMaxPictureSide = 8192;

std::string secondsValue(const std::string& s) {
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    const bool ok = !s.empty() && end && *end == 0 && std::isfinite(v) && v >= 0 && v <= kMaxSeconds;
    return ok ? std::string() : fmt::format("'{}' is not a number of seconds from 0 to {}", s, kMaxSeconds);
}

std::string framesValue(const std::string& s) {
    const auto v = parseWhole<uint64_t>(s);
    return v && *v >= 1 && *v <= kMaxFrames
               ? std::string()
               : fmt::format("'{}' is not a frame count from 1 to {}", s, kMaxFrames);
}

std::string seedValue(const std::string& s) {
    return parseWhole<uint64_t>(s) ? std::string()
                                   : fmt::format("'{}' is not a seed: a whole number from 0 to {}", s,
                                                 std::numeric_limits<uint64_t>::max());
}

std::optional<std::pair<int, int>> parseSize(std::string_view s) {
    const size_t x = s.find_first_of("xX");
    if (x == std::string_view::npos) return std::nullopt;
    const auto w = parseWhole<int>(s.substr(0, x)), h = parseWhole<int>(s.substr(x + 1));
    if (!w || !h || *w < 1 || *h < 1 || *w > kMaxPictureSide || *h > kMaxPictureSide) return std::nullopt;
    return std::pair{*w, *h};
}

bool reachedEnd(const World& world, const AppOptions& o) {
    if (o.frames && world.clock().frameCount >= *o.frames) return true;
    if (o.seconds && world.clock().time >= *o.seconds - 1e-9) return true;
    return false;
}

uint64_t headlessFrameCap(const AppOptions& o) {
    // Paused worlds advance no game time; cap the frames so --seconds always ends.
    return o.frames ? *o.frames : uint64_t(*o.seconds / kHeadlessFrameTime * 1000) + 1000;
}

// A played or logged battle ends the run a few frames after its end, so the end is logged and
// the result panel has opened.
bool battleEnded(const AppOptions& o) {
    constexpr int kFramesAfterEnd = 3;
    static int framesSinceEnd = 0;
    // A script goes on after the battle: the result panel and the menus are part of its run.
    if (!o.script.empty()) return false;
    if (!o.autoplay && o.events.empty()) return false;
    const GameManager* gm = GameManager::instance.get();
    if (!gm || !gm->gameOver) return false;
    return ++framesSinceEnd > kFramesAfterEnd;
}

// Headless frames run as fast as the machine goes, but a request in flight takes real time: while
// one is, frames keep to real time so that game time and the request's time-out agree.
void paceWhileWaitingForNetwork() {
    if (Http::inFlight() > 0) std::this_thread::sleep_for(std::chrono::duration<float>(kHeadlessFrameTime));
}

// Only https, or http to this machine: a test's server.
std::string serviceAddressValue(const std::string& s) {
    const bool https = s.starts_with("https://");
    const bool local = s.starts_with("http://127.0.0.1:") || s.starts_with("http://127.0.0.1/") ||
                       s.starts_with("http://localhost:") || s.starts_with("http://localhost/");
    return https || local ? std::string() : fmt::format("'{}' is not an https address", s);
}

// A script's own waits end it; this only stops one that never ends (an hour of frames).
constexpr double kScriptSeconds = 3600;

int runHeadless(World& world, const AppOptions& o, const ScriptDriver* script) {
    AppOptions until = o;
    if (script && !o.seconds && !o.frames) until.seconds = kScriptSeconds;
    if (!until.seconds && !until.frames) {
        log::error("app", "--headless needs --seconds or --frames");
        return 2;
    }
    const uint64_t cap = headlessFrameCap(until);
    StatsView* stats = o.stats ? world.getSystem<StatsView>() : nullptr;
    while (!reachedEnd(world, until) && world.clock().frameCount < cap && !battleEnded(o) &&
           !Application::quitRequested()) {
        if (script && script->finished()) break;
        const auto start = std::chrono::steady_clock::now();
        world.step(kHeadlessFrameTime);
        if (stats)
            stats->record(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        paceWhileWaitingForNetwork();
    }
    if (!script) return 0;
    if (!script->finished()) {
        log::error("script", "{}: the run ended before the script did", o.script);
        return 1;
    }
    return script->exitCode();
}

// Steps headless frames to the asked game time, then draws once with the software renderer.
int runScreenshot(World& world, const AppOptions& o, RenderSystem& render) {
    AppOptions until = o;
    until.seconds = o.at;
    until.frames.reset();
    const uint64_t cap = headlessFrameCap(until);
    while (!reachedEnd(world, until) && world.clock().frameCount < cap) world.step(kHeadlessFrameTime);
    render.render(world, *render.backend());
    if (!savePng(*render.backend(), o.screenshot)) return 1;
    log::info("app", "drew '{}' at {:.3f} s into '{}' ({}x{})", world.activeSceneName(), world.clock().time,
              o.screenshot, o.width, o.height);
    return 0;
}

int runInWindow(World& world, const AppOptions& o, const EventHandlers& events, RenderSystem& render,
                const ScriptDriver* script) {
    WindowOptions window;
    window.maxFps = o.maxFps;
    window.capture = o.capture;
    if (auto* stats = world.getSystem<StatsView>())
        window.frameDone = [stats](double s) { stats->record(s); };
    const int rc = runWindow(world, render, window, events, [&] {
        return reachedEnd(world, o) || (script && script->finished()) || Application::quitRequested();
    });
    if (rc != 0 || !script) return rc;
    return script->finished() ? script->exitCode() : 1;
}

// What a run owns from its first scene to its end.
struct AppRun {
    AppOptions options;
    World world;
    SceneFiles scenes;
    EventHandlers events;
    std::optional<ScriptDriver> loaded;
    ScriptDriver* script = nullptr;
    StatsView* stats = nullptr;
};

int finishRun(AppRun& run, int rc) {
    if (run.options.stats && run.stats) std::printf("stats: %s\n", run.stats->report(run.world).c_str());
    SettingsStore::Save();
    EventLog::close();
#ifndef __EMSCRIPTEN__
    Audio::endOfProcess();
#endif
    return rc;
}

#ifdef __EMSCRIPTEN__
// Hands the run to the browser's frame loop, which owns it from here on. With exceptions on, an
// infinite loop simulated by unwinding this stack would have to leave it in place for ever: nothing
// the frames use may live in it.
int playInBrowser(std::unique_ptr<AppRun> owned) {
    static std::unique_ptr<AppRun> run;
    run = std::move(owned);
    WindowOptions window;
    window.maxFps = run->options.maxFps;
    window.capture = run->options.capture;
    AppRun* r = run.get();
    if (auto* stats = r->world.getSystem<StatsView>())
        window.frameDone = [stats](double s) { stats->record(s); };
    auto& render = *r->world.getSystem<RenderSystem>();
    const int rc = startWindowInBrowser(
        r->world, render, window, r->events,
        [r] {
            return reachedEnd(r->world, r->options) || (r->script && r->script->finished()) ||
                   Application::quitRequested();
        },
        [](int code) {
            const ScriptDriver* script = run->script;
            const int end = code != 0 || !script ? code : script->finished() ? script->exitCode() : 1;
            finishRun(*run, end);
            log::info("app", "the game has ended ({})", end);
            run.reset();
        });
    if (rc != 0) {
        finishRun(*run, rc);
        run.reset();
    }
    return rc;
}
#endif

}  // namespace

void installSystems(World& world, const AppOptions& /*options*/, bool headless, EventHandlers& events) {
    // Drawing first: the interface finds it here and draws through its overlays.
    world.addSystem<RenderSystem>();
    world.addSystem<StoreSystem>();
    PhysicsSystem::install(world);
    // Input before the interface: the event system reads this frame's pointer.
    world.addSystem<InputSystem>();
    events.push_back([](const WindowEvent& e) { Input::handleEvent(e); });
    UISystem::install(world);
    if (headless) {
        Audio::openHeadless();
    } else {
        Audio::openDevice();
    }
    world.addSystem<AudioSystem>();
    // Answers to requests reach their callbacks in the input phase, on the main thread.
    world.addSystem<NetSystem>();
    world.addSystem<NotificationSystem>();
    Device::setHeadless(headless);
}

int parseCommandLine(int argc, char** argv, AppOptions& out) {
    CLI::App cli{"Tarvek Front — a side-view war strategy game"};
    cli.add_flag("--headless", out.headless, "Run without a window or audio device, as fast as possible");
    cli.add_option("--scene", out.scene,
                   "Scene to start with (default: LoginScene; MainScene with --autoplay)");
    cli.add_option("--seconds", out.seconds, "Stop after this much game time")->check(secondsValue);
    cli.add_option("--frames", out.frames, "Stop after this many frames")->check(framesValue);
    cli.add_option("--seed", out.seed, "Seed of the random generator (the event log's first line names it)")
        ->check(seedValue);
    cli.add_option("--data-dir", out.dataDir,
                   "Folder of the saved settings (default: the user's data folder)")
        ->check([](const std::string& s) {
            return s.empty() ? std::string("the folder name is empty") : std::string();
        });
    auto* shot = cli.add_option("--screenshot", out.screenshot,
                                "Draw the scene into this PNG with the software renderer, then exit");
    cli.add_option("--at", out.at, "Game time of the screenshot in seconds")
        ->check(secondsValue)
        ->needs(shot);
    std::string size;
    auto* sizeOption =
        cli.add_option("--size", size, "Size of the screenshot, or of a headless script's screen (WxH)")
            ->check([](const std::string& s) {
                return parseSize(s) ? std::string() : "expected WxH of 1 to 8192 each, for example 1280x720";
            });
    cli.add_option("--capture", out.capture, "In a window, save the last frame drawn to this PNG");
    cli.add_option("--max-fps", out.maxFps, "Frame cap of the window (0: vsync only)")
        ->check(CLI::Range(0, 1000))
        ->capture_default_str();
    cli.add_option("--assets", out.assetsDir, "Assets folder")->check(CLI::ExistingDirectory);
    cli.add_flag("--autoplay", out.autoplay,
                 "Let a stand-in player press the slot buttons and the bases' go/hold buttons");
    cli.add_flag(
        "--stats", out.stats,
        "At the end, print frame time mean, p50, p99 and worst, object and body counts and peak memory");
    cli.add_option("--events", out.events, "Write the battle's events to this file, one JSON object a line");
    cli.add_option("--script", out.script,
                   "Play the run through the interface from this file (see docs/ARCHITECTURE.md)")
        ->check(CLI::ExistingFile);
    cli.add_flag("--offline", out.offline,
                 "Play without a connection: no connection probe and no remote switches (the setting "
                 "OfflineMode=1 keeps it on)");
    cli.add_option("--probe-url", out.probeUrls,
                   "Address the connection probe tries instead of the built-in ones")
        ->check(serviceAddressValue);
    cli.add_option("--remote-config-url", out.remoteConfigUrl, "Address of the remote switches' service")
        ->check(serviceAddressValue);
    cli.add_option("--trust-certificates", out.trustedCertificates,
                   "Trust the certificates of this PEM file instead of the system's (a test server's)")
        ->check(CLI::ExistingFile);
    std::vector<std::string> sets;
    cli.add_option("--set", sets, "Write a settings key before the first scene (KEY=VALUE, repeatable)")
        ->check([](const std::string& s) {
            const auto eq = s.find('=');
            if (eq == std::string::npos || eq == 0) return std::string("expected KEY=VALUE");
            return checkStoredSetting(std::string_view(s).substr(0, eq), std::string_view(s).substr(eq + 1));
        });
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "tarvek-front: %s\nRun with --help for the options.\n", e.what());
        return 2;
    }
    if (sizeOption->count() > 0 && out.screenshot.empty() && out.script.empty()) {
        std::fprintf(
            stderr,
            "tarvek-front: --size needs --screenshot or --script\nRun with --help for the options.\n");
        return 2;
    }
    if (!size.empty()) std::tie(out.width, out.height) = *parseSize(size);
    for (const std::string& s : sets) {
        const auto eq = s.find('=');
        out.sets.emplace_back(s.substr(0, eq), s.substr(eq + 1));
    }
    return -1;
}

int runApp(const AppOptions& o) {
    if (!o.assetsDir.empty()) Assets::setRoot(o.assetsDir);
    if (!loadProjectSettings()) return 1;

    openGameStore(o.dataDir.empty() ? SettingsStore::defaultDir() : std::filesystem::path(o.dataDir));
    // One seed gives one first-run profile and one battle: seeded before the profile's draws, and
    // again after them, so the battle draws the same whether a profile was made or not.
    const uint64_t seed = o.seed ? *o.seed : Random::entropySeed();
    Random::seed(seed);
    // Profile defaults first, so that --set can still override what they write.
    Application::runBeforeFirstScene();
    for (const auto& [key, value] : o.sets) {
        if (!applyStoredSetting(key, value)) return 2;
    }
    Random::seed(seed);
    OfflineMode::setForThisRun(o.offline);
    if (!o.probeUrls.empty()) ServiceAddresses::current().probeEndpoints = o.probeUrls;
    if (!o.remoteConfigUrl.empty()) ServiceAddresses::current().remoteConfig = o.remoteConfigUrl;
    if (!o.trustedCertificates.empty()) Http::setTrustedCertificates(o.trustedCertificates);
    {
        // The browser requests only its own origin and these.
        const ServiceAddresses& a = ServiceAddresses::current();
        std::vector<std::string> allowed = a.probeEndpoints;
        allowed.push_back(a.remoteConfig);
        Http::allowAddresses(std::move(allowed));
    }
    if (const auto store = SettingsStore::file(); !store.empty()) {
        Notifications::open(store.parent_path());
    } else {
        Notifications::openInMemory();
    }

    // Held on the heap, not in this frame: the browser's frame loop runs on after this returns.
    auto run = std::make_unique<AppRun>();
    run->options = o;
    World& world = run->world;
    SceneFiles& scenes = run->scenes;
    world.setSceneLoader(&scenes);
    EventHandlers& events = run->events;
    const bool screenshot = !o.screenshot.empty();
    installSystems(world, o, o.headless || screenshot, events);
    if (!o.headless && o.screenshot.empty()) startGraphicsWarmUp();
    // After the interface: its presses reach the event system in the next frame's input phase.
    if (o.autoplay) world.addSystem<AutoPlayer>();
    std::optional<ScriptDriver>& loaded = run->loaded;
    if (!o.script.empty()) {
        std::string error;
        loaded = ScriptDriver::load(o.script, error);
        if (!loaded) {
            log::error("script", "{}", error);
            return 2;
        }
    }
    // After the interface, as the stand-in player: its presses reach the next input phase.
    ScriptDriver* script = loaded ? &world.addSystem<ScriptDriver>(std::move(*loaded)) : nullptr;
    run->script = script;
    // Statistics cost a clock read a frame; a window always has them for F3.
    run->stats = o.stats || (!o.headless && !screenshot) ? &world.addSystem<StatsView>() : nullptr;
    if (!o.events.empty() && !EventLog::open(o.events)) return 1;
    // First, so that any logged battle can be played again with --seed.
    EventLog::write("seed", nullptr, {{"seed", seed}});
    auto& render = *world.getSystem<RenderSystem>();
    const bool headlessScript = script && o.headless && !screenshot;
    if (screenshot || headlessScript) {
        // Game code sees the picture's size from the first frame on; a headless script draws only
        // for its screenshots.
        render.setBackend(createSoftwareBackend(o.width, o.height));
        if (!render.backend()) return 1;
        render.setDrawEveryFrame(false);
        Screen::setSize(o.width, o.height);
    }
    if (script) {
        script->setHeadless(o.headless || screenshot);
        script->setRender(&render, o.width, o.height);
    }
    // The stand-in player only knows the battle, so an autoplayed run starts there.
    const std::string scene = !o.scene.empty() ? o.scene : o.autoplay ? "MainScene" : "LoginScene";
    if (!scenes.exists(scene)) {
        log::error("app", "scene '{}' not found", scene);
        return 2;
    }
#ifndef __EMSCRIPTEN__
    // A window's launch draws the menu's large pictures again each time: keep them between runs.
    // Headless runs and screenshots rasterise little and stay off the disk.
    if (!o.headless && !screenshot) RasterCache::setDirectory(RasterCache::defaultDirectory());
#endif
    if (!world.loadSceneNow(scene)) return 1;
#ifdef __EMSCRIPTEN__
    if (!screenshot && !o.headless) return playInBrowser(std::move(run));
#endif
    const int rc = screenshot   ? runScreenshot(world, o, render)
                   : o.headless ? runHeadless(world, o, script)
                                : runInWindow(world, o, events, render, script);
    return finishRun(*run, rc);
}

int runApp(int argc, char** argv) {
    AppOptions options;
    const int rc = parseCommandLine(argc, argv, options);
    if (rc >= 0) return rc;
    return runApp(options);
}

}  // namespace tv
