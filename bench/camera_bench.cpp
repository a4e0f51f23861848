// The battle camera's per-frame cost: the main camera with its follower, drag and tap controls,
// desktop keys, jump buttons and the edge markers, over N own units and N enemy bullets (half of
// them beyond the view's edges). One 1/60 s frame, reported per frame and per object.
#include "battle/GameManager.h"
#include "camera/CameraFocus.h"
#include "camera/CameraFollow.h"
#include "camera/ClickDetector.h"
#include "camera/DesktopControls.h"
#include "camera/DragCamMenu.h"
#include "camera/OffscreenFireMarker.h"
#include "platform/assets/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UISystem.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Builds the whole scene first, runs one untimed frame, then times nothing but world steps, so
// object creation never enters the figure. The frame time is later divided by the 2 * n units and
// bullets to give the per-object cost.
void BM_CameraFrame(benchmark::State& state) {
    const int n = int(state.range(0));
    tv::log::setMinimumLevel(tv::log::Level::Warn);
    const auto project = tv::Assets::resolve("ProjectSettings", {".json"});
    tv::ProjectSettings::load(tv::Assets::readJson(*project), project->string());
    // Opened before any component exists, so the manager and camera scripts start against a store
    // held in memory.
    tv::SettingsStore::openInMemory();
    tv::World world;
    world.addSystem<tv::InputSystem>();
    tv::UISystem::install(world);
    world.CreateGameObject("Canvas").AddComponent<tv::Canvas>();

    tv::GameObject& cam = world.CreateGameObject("Main Camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition({0, -0.76f, -10});
    cam.AddComponent<tv::Camera>().orthographicSize = 5.5f;
    auto& follow = cam.AddComponent<tv::CameraFollow>();
    auto& drag = cam.AddComponent<tv::DragCamMenu>();
    // The limits lie far outside the field, whose objects span x = -20 to 36, so neither one sits
    // near the units or bullets.
    drag.leftLimit = -1000;
    drag.rightLimit = 1000;
    cam.AddComponent<tv::ClickDetector>();
    cam.AddComponent<tv::DesktopControls>();
    cam.AddComponent<tv::CameraFocus>();
    auto& markers = cam.AddComponent<tv::OffscreenFireMarker>();
    markers.leftMarker = &world.CreateGameObject("FireMarkerLeft");
    markers.rightMarker = &world.CreateGameObject("FireMarkerRight");
    world.CreateGameObject("GameManager").AddComponent<tv::GameManager>();

    for (int i = 0; i < n; ++i) {
        tv::GameObject& unit = world.CreateGameObject("soldier_type1(Clone)");
        unit.setTag("left");
        // Units fill 40 places from x = -20 to 19 and then wrap: i = 45 lands at 5 - 20 = -15.
        // With n = 400, ten units share each place.
        unit.transform().setPosition({float(i % 40) - 20, -2.6f, 0});
        tv::GameObject& shot = world.CreateGameObject("bullet(Clone)");
        shot.setTag("bullet");
        shot.setLayer(std::string_view("bulletright"));
        // Even bullets land at x = 0 to 6 and odd ones at 30 to 36: i = 8 gives 0 + 1 = 1, i = 9
        // gives 30 + 2 = 32.
        shot.transform().setPosition({(i % 2 ? 30.0f : 0.0f) + float(i % 7), -2, 0});
    }
    // Taking the front element needs at least one unit tagged "left", so n must be 1 or more.
    follow.FollowCam(world.FindGameObjectsWithTag("left").front());
    world.step(1.0f / 60);
    for (auto _ : state) world.step(1.0f / 60);
    // The inverted rate is elapsed time over objects handled: at n = 50 a frame covers 100
    // objects, so a 20 µs frame reads as 0.2 µs.
    state.counters["per_object"] = benchmark::Counter(
        double(state.iterations()) * 2 * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_CameraFrame)->Arg(50)->Arg(400)->Unit(benchmark::kMicrosecond);
