#include "app/App.h"

#include "platform/assets/Assets.h"
#include "platform/assets/SceneFiles.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/store/SettingsStore.h"

#include <SDL.h>
#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdio>
#include <cstdlib>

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

// A store key's value from --set: digits (with an optional sign) are an integer, anything else a string.
void applySet(const std::string& key, const std::string& value) {
    int32_t n = 0;
    const char* end = value.data() + value.size();
    auto [p, ec] = std::from_chars(value.data() + (value.starts_with('+') ? 1 : 0), end, n);
    if (!value.empty() && ec == std::errc() && p == end) {
        SettingsStore::SetInt(key, n);
    } else {
        SettingsStore::SetString(key, value);
    }
}

bool reachedEnd(const World& world, const AppOptions& o) {
    if (o.frames && world.clock().frameCount >= *o.frames) return true;
    if (o.seconds && world.clock().time >= *o.seconds - 1e-9) return true;
    return false;
}

int runHeadless(World& world, const AppOptions& o) {
    if (!o.seconds && !o.frames) {
        log::error("app", "--headless needs --seconds or --frames");
        return 2;
    }
    // Paused worlds advance no game time; cap the frames so --seconds always ends.
    const uint64_t cap = o.frames ? *o.frames : uint64_t(*o.seconds / kHeadlessFrameTime * 1000) + 1000;
    while (!reachedEnd(world, o) && world.clock().frameCount < cap) world.step(kHeadlessFrameTime);
    return 0;
}

void toggleFullscreen(SDL_Window* window) {
    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

int runWindow(World& world, const AppOptions& o, const EventHandlers& events) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log::error("app", "cannot open a window: {}", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("Tarvek Front", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          1280, 720, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        log::error("app", "cannot open a window: {}", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_SetWindowMinimumSize(window, 640, 360);
    uint64_t last = SDL_GetPerformanceCounter();
    const double freq = double(SDL_GetPerformanceFrequency());
    bool quit = false;
    while (!quit && !reachedEnd(world, o)) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) quit = true;
            if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat)
                toggleFullscreen(window);
            for (const auto& handle : events) handle(e);
        }
        const uint64_t now = SDL_GetPerformanceCounter();
        world.step(float(double(now - last) / freq));
        last = now;
        SDL_Delay(1);
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

}  // namespace

void installSystems(World& world, const AppOptions& /*options*/, bool /*headless*/,
                    EventHandlers& /*events*/) {
    world.addSystem<StoreSystem>();
}

int parseCommandLine(int argc, char** argv, AppOptions& out) {
    CLI::App cli{"Tarvek Front — a side-view war strategy game"};
    cli.add_flag("--headless", out.headless, "Run without a window or audio device, as fast as possible");
    cli.add_option("--scene", out.scene, "Scene to start with")->capture_default_str();
    const auto nonNegative = [](const std::string& s) {
        char* end = nullptr;
        const double v = std::strtod(s.c_str(), &end);
        return end && *end == 0 && !s.empty() && v >= 0 ? std::string()
                                                        : "'" + s + "' is not a number of seconds";
    };
    cli.add_option("--seconds", out.seconds, "Stop after this much game time")->check(nonNegative);
    cli.add_option("--frames", out.frames, "Stop after this many frames")->check(CLI::PositiveNumber);
    cli.add_option("--seed", out.seed, "Seed of the random generator");
    cli.add_option("--data-dir", out.dataDir,
                   "Folder of the saved settings (default: the user's data folder)");
    cli.add_option("--assets", out.assetsDir, "Assets folder")->check(CLI::ExistingDirectory);
    std::vector<std::string> sets;
    cli.add_option("--set", sets, "Write a settings key before the first scene (KEY=VALUE, repeatable)")
        ->check([](const std::string& s) {
            const auto eq = s.find('=');
            return eq == std::string::npos || eq == 0 ? std::string("expected KEY=VALUE") : std::string();
        });
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "tarvek-front: %s\nRun with --help for the options.\n", e.what());
        return 2;
    }
    for (const std::string& s : sets) {
        const auto eq = s.find('=');
        out.sets.emplace_back(s.substr(0, eq), s.substr(eq + 1));
    }
    return -1;
}

int runApp(const AppOptions& o) {
    if (!o.assetsDir.empty()) Assets::setRoot(o.assetsDir);
    if (!loadProjectSettings()) return 1;
    if (o.seed) Random::seed(*o.seed);

    SettingsStore::open(o.dataDir.empty() ? SettingsStore::defaultDir() : std::filesystem::path(o.dataDir));
    // Profile defaults first, so that --set can still override what they write.
    Application::runBeforeFirstScene();
    for (const auto& [key, value] : o.sets) applySet(key, value);

    World world;
    SceneFiles scenes;
    world.setSceneLoader(&scenes);
    EventHandlers events;
    installSystems(world, o, o.headless, events);
    if (!scenes.exists(o.scene)) {
        log::error("app", "scene '{}' not found", o.scene);
        return 2;
    }
    if (!world.loadSceneNow(o.scene)) return 1;
    const int rc = o.headless ? runHeadless(world, o) : runWindow(world, o, events);
    SettingsStore::Save();
    return rc;
}

int runApp(int argc, char** argv) {
    AppOptions options;
    const int rc = parseCommandLine(argc, argv, options);
    if (rc >= 0) return rc;
    return runApp(options);
}

}  // namespace tv
