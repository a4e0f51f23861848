// Headless battles with ground machines in the battle scene, beside the same load of infantry.
//  - BM_MachineFrame: one 1/60 s frame with about 400 live units, `machines` of them transports,
//    tanks and panzers (wheel joints, shells) and the rest soldiers, half a side each; Arg(0) is the
//    infantry-only figure of the same size.
//  - BM_Level100Battle: level 100 played to its end by the stand-in player with a mixed army; the
//    counter is how many seconds of game time pass per second of wall time.
#include "app/App.h"
#include "app/AutoPlayer.h"
#include "battle/GameManager.h"
#include "combat/HealthBarScript.h"
#include "machines/TankScript.h"
#include "machines/VehicleScript.h"
#include "platform/assets/Assets.h"
#include "platform/assets/SceneFiles.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/store/SettingsStore.h"
#include "production/CreateManagerScript.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Battle {
    Battle(int level, bool autoplay, const std::vector<std::string>& slots) {
        tv::log::setMinimumLevel(tv::log::Level::Error);
        const auto project = tv::Assets::resolve("ProjectSettings", {".json"});
        tv::ProjectSettings::load(tv::Assets::readJson(*project), project->string());
        tv::SettingsStore::openInMemory();
        tv::Application::runBeforeFirstScene();
        for (const char* key : {"ActiveLevel", "LastLevel", "MissionNo"})
            tv::SettingsStore::SetInt(key, level);
        tv::SettingsStore::SetString("PlayerFlag", "Turkey");
        for (size_t i = 0; i < slots.size(); ++i)
            tv::SettingsStore::SetString("Slot" + std::to_string(i + 1), slots[i]);
        tv::Random::seed(3);
        world = std::make_unique<tv::World>();
        world->setSceneLoader(&scenes);
        tv::AppOptions options;
        options.headless = true;
        tv::installSystems(*world, options, true, handlers);
        if (autoplay) world->addSystem<tv::AutoPlayer>();
        world->loadSceneNow("MainScene");
        world->step(tv::kHeadlessFrameTime);
    }
    int liveUnits() const {
        return int(world->FindGameObjectsWithTag("left").size() +
                   world->FindGameObjectsWithTag("right").size());
    }
    // A machine as the factory puts it on the field, without a slot or a price.
    void machine(const std::string& path, float x, float y, bool left) {
        tv::GameObject* asset = tv::Assets::LoadPrefab(path);
        if (!asset) return;
        tv::GameObject& m = world->Instantiate(*asset, {x, y, 0}, tv::Quat{1, 0, 0, 0});
        m.setTag(left ? "left" : "right");
        tv::CreateManagerScript::SetLayer(&m, left ? "carleft" : "carright");
        if (!left) {
            tv::Vec3 s = m.transform().localScale();
            s.x = -s.x;
            m.transform().setLocalScale(s);
            // Reversed as the factory reverses an enemy machine's drive.
            if (auto* v = m.GetComponent<tv::VehicleScript>()) v->motorSpeed = -v->motorSpeed;
            if (auto* t = m.GetComponent<tv::TankScript>()) t->motorSpeed = -t->motorSpeed;
        }
        if (tv::GameObject* bar = tv::Assets::LoadPrefab(tv::HealthBarScript::kPrefab))
            world->Instantiate(*bar, {0, 0, 50}, tv::Quat{1, 0, 0, 0}, &m);
    }

    tv::SceneFiles scenes;
    tv::EventHandlers handlers;
    std::unique_ptr<tv::World> world;
};

const char* const kMachines[] = {"Prefabs/Supports/Vehicles/vehicle_type", "Prefabs/Supports/Tanks/tank_type",
                                 "Prefabs/Supports/Panzers/panzer_type"};

void BM_MachineFrame(benchmark::State& state) {
    constexpr int kUnits = 400;
    const int machines = int(state.range(0));
    Battle b(1, false, {"Soldier_Type1"});
    tv::CreateManagerScript* factory = tv::CreateManagerScript::instance.get();
    if (!factory) {
        state.SkipWithError("no unit factory in the battle scene");
        return;
    }
    factory->soldierUnit = 1;
    const tv::Vec3 left = factory->firstmappos, right = factory->lastmappos;
    for (int i = 0; i < machines / 2; ++i) {
        const std::string type = std::to_string(1 + i % 5);
        const char* kind = kMachines[(i / 5) % 3];
        b.machine(kind + type, left.x - 9 + float(i % 12) * 2.5f, left.y + 0.8f, true);
        b.machine(kind + type, right.x + 9 - float(i % 12) * 2.5f, right.y + 0.8f, false);
    }
    for (int i = 0; i < (kUnits - machines) / 2; ++i) {
        factory->DropSoldier(true, {left.x + 4 + float(i % 60) * 0.35f, 0, 0}, 1 + i % 5);
        factory->DropSoldier(false, {right.x - 4 - float(i % 60) * 0.35f, 0, 0}, 1 + i % 5);
    }
    b.world->step(tv::kHeadlessFrameTime);
    const int atStart = b.liveUnits();
    double liveSum = 0;
    int frames = 0;
    for (auto _ : state) {
        b.world->step(tv::kHeadlessFrameTime);
        liveSum += b.liveUnits();
        ++frames;
    }
    state.counters["units_at_start"] = atStart;
    state.counters["mean_live_units"] = liveSum / frames;
    state.counters["objects_at_end"] = double(b.world->objects().size());
    state.counters["us_per_unit"] =
        benchmark::Counter(liveSum * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// 300 frames: five seconds of real time while the lines meet and the shells fly.
BENCHMARK(BM_MachineFrame)->Arg(0)->Arg(60)->Arg(120)->Iterations(300)->Unit(benchmark::kMillisecond);

void BM_Level100Battle(benchmark::State& state) {
    for (auto _ : state) {
        Battle b(100, true,
                 {"Soldier_Type1", "Soldier_Type2", "Soldier_Type3", "Vehicle_Type1", "Tank_Type1",
                  "Panzer_Type2"});
        const auto start = std::chrono::steady_clock::now();
        const double t0 = b.world->clock().time;
        while (!(tv::GameManager::instance && tv::GameManager::instance->gameOver) &&
               b.world->clock().time < t0 + 900) {
            b.world->step(tv::kHeadlessFrameTime);
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double game = b.world->clock().time - t0;
        state.counters["game_seconds"] = game;
        state.counters["game_s_per_wall_s"] = game / wall;
        state.counters["frames"] = double(b.world->clock().frameCount);
    }
}
BENCHMARK(BM_Level100Battle)->Iterations(3)->Unit(benchmark::kSecond);

}  // namespace
