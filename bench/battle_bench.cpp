// Headless battles in the battle scene, with every engine system a headless run has.
//  - BM_BattleFrame: one 1/60 s frame with N soldiers on the field (half a side each, dropped in
//    a line before their bases so they meet and fight), reported per frame and per live unit.
//  - BM_WholeBattle: level 1 played to its end by the stand-in player; the counter is how many
//    seconds of game time pass per second of wall time.
#include "app/App.h"
#include "app/AutoPlayer.h"
#include "battle/GameManager.h"
#include "platform/assets/Assets.h"
#include "platform/assets/SceneFiles.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/store/SettingsStore.h"
#include "production/CreateManagerScript.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

struct Battle {
    explicit Battle(int level, bool autoplay) {
        tv::log::setMinimumLevel(tv::log::Level::Warn);
        const auto project = tv::Assets::resolve("ProjectSettings", {".json"});
        tv::ProjectSettings::load(tv::Assets::readJson(*project), project->string());
        tv::SettingsStore::openInMemory();
        tv::Application::runBeforeFirstScene();
        for (const char* key : {"ActiveLevel", "LastLevel", "MissionNo"})
            tv::SettingsStore::SetInt(key, level);
        tv::SettingsStore::SetString("PlayerFlag", "Turkey");
        tv::SettingsStore::SetString("Slot1", "Soldier_Type1");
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

    tv::SceneFiles scenes;
    tv::EventHandlers handlers;
    std::unique_ptr<tv::World> world;
};

void BM_BattleFrame(benchmark::State& state) {
    const int units = int(state.range(0));
    Battle b(1, false);
    tv::CreateManagerScript* factory = tv::CreateManagerScript::instance.get();
    if (!factory) {
        state.SkipWithError("no unit factory in the battle scene");
        return;
    }
    factory->soldierUnit = 1;
    const float left = factory->firstmappos.x, right = factory->lastmappos.x;
    // Drops cost the player nothing and are not refused for the enemy's power: the count is exact.
    for (int i = 0; i < units / 2; ++i) {
        factory->DropSoldier(true, {left + 4 + float(i % 60) * 0.35f, 0, 0}, 1 + i % 5);
        factory->DropSoldier(false, {right - 4 - float(i % 60) * 0.35f, 0, 0}, 1 + i % 5);
    }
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
    // Wall time over live unit-frames, in microseconds.
    state.counters["us_per_unit"] =
        benchmark::Counter(liveSum * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// 300 frames: five seconds of real time, six and a half of game time, while the lines meet.
BENCHMARK(BM_BattleFrame)->Arg(50)->Arg(150)->Arg(400)->Iterations(300)->Unit(benchmark::kMillisecond);

void BM_WholeBattle(benchmark::State& state) {
    for (auto _ : state) {
        Battle b(1, true);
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
BENCHMARK(BM_WholeBattle)->Iterations(3)->Unit(benchmark::kSecond);

}  // namespace
