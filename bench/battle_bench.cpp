// Headless battles in the battle scene, with every engine system a headless run has.
//  - BM_BattleFrame: one 1/60 s frame with N soldiers on the field (half a side each, dropped in
//    a line before their bases so they meet and fight), reported per frame and per live unit,
//    with the frames' p99 (CPU time of the thread) and the process's peak memory.
//  - BM_BattleBox2D: the same battles, timing Box2D's own step in the battle against the same
//    bodies copied into a plain Box2D world now and then: that ratio is what the bridge costs the
//    solver (teleported, woken bodies), apart from its own work.
//  - BM_WholeBattle: level 1 played to its end by the stand-in player; the counter is how many
//    seconds of game time pass per second of wall time.
#include "app/App.h"
#include "app/AutoPlayer.h"
#include "battle/GameManager.h"
#include "platform/assets/Assets.h"
#include "platform/assets/SceneFiles.h"
#include "platform/core/Application.h"
#include "platform/core/FrameStats.h"
#include "platform/core/Log.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/detail/PhysicsImpl.h"
#include "platform/store/SettingsStore.h"
#include "production/CreateManagerScript.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <unordered_map>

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

// Frames and steps are timed in the thread's CPU time, so that a busy machine does not
// count other programs' work.
double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Pairs as the game's layers say, as in the battle's own world.
class MatrixFilter final : public b2ContactFilter {
public:
    explicit MatrixFilter(const tv::CollisionMatrix& m) : matrix_(m) {}
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        return matrix_.collides(a->GetFilterData().categoryBits, b->GetFilterData().categoryBits);
    }

private:
    const tv::CollisionMatrix& matrix_;
};

// Where each body of the battle was before the last step.
using Places = std::unordered_map<const b2Body*, b2Vec2>;

Places placesOf(const tv::PhysicsSystem& physics) {
    Places out;
    for (const b2Body* b = physics.internals().world.GetBodyList(); b; b = b->GetNext())
        out[b] = b->GetPosition();
    return out;
}

// The battle's bodies as they are now, in a world of their own with nothing moving them by
// code; returns the mean seconds of a step after two to settle its contacts. With `before`, a
// body that code moved in the last step (it went further than its own velocity takes it) gets
// the velocity of that move, so the copy moves as the battle does and the broad phase has the
// same work: what is left of the ratio is then the bridge's own cost.
double plainStepSeconds(const tv::PhysicsSystem& physics, float dt, const Places* before = nullptr) {
    const b2World& from = physics.internals().world;
    b2World plain(from.GetGravity());
    MatrixFilter filter(physics.internals().matrix);
    plain.SetContactFilter(&filter);
    plain.SetAllowSleeping(from.GetAllowSleeping());
    for (const b2Body* b = from.GetBodyList(); b; b = b->GetNext()) {
        b2BodyDef def;
        def.type = b->GetType();
        def.position = b->GetPosition();
        def.angle = b->GetAngle();
        def.linearVelocity = b->GetLinearVelocity();
        if (auto it = before ? before->find(b) : Places::const_iterator{};
            before && it != before->end() && b->GetType() != b2_staticBody) {
            const b2Vec2 moved = b->GetPosition() - it->second;
            const b2Vec2 own = dt * b->GetLinearVelocity();
            if ((moved - own).Length() > 1e-4f) def.linearVelocity = (1 / dt) * moved;
        }
        def.angularVelocity = b->GetAngularVelocity();
        def.linearDamping = b->GetLinearDamping();
        def.angularDamping = b->GetAngularDamping();
        def.allowSleep = b->IsSleepingAllowed();
        def.awake = b->IsAwake();
        def.fixedRotation = b->IsFixedRotation();
        def.bullet = b->IsBullet();
        def.enabled = b->IsEnabled();
        def.gravityScale = b->GetGravityScale();
        b2Body* copy = plain.CreateBody(&def);
        for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            b2FixtureDef fd;
            fd.shape = f->GetShape();
            fd.density = f->GetDensity();
            fd.friction = f->GetFriction();
            fd.restitution = f->GetRestitution();
            fd.isSensor = f->IsSensor();
            fd.filter = f->GetFilterData();
            copy->CreateFixture(&fd);
        }
        if (b->GetType() == b2_dynamicBody) {
            b2MassData mass;
            b->GetMassData(&mass);
            copy->SetMassData(&mass);
        }
    }
    plain.Step(dt, 8, 3);
    plain.Step(dt, 8, 3);
    constexpr int kTimed = 3;
    const double start = threadSeconds();
    for (int i = 0; i < kTimed; ++i) plain.Step(dt, 8, 3);
    return (threadSeconds() - start) / kTimed;
}

// N soldiers dropped in a line before each side's base, so that they meet and fight.
struct FieldBattle {
    explicit FieldBattle(int units) : battle(1, false) {
        factory = tv::CreateManagerScript::instance.get();
        if (!factory) return;
        factory->soldierUnit = 1;
        const float left = factory->firstmappos.x, right = factory->lastmappos.x;
        // Drops cost the player nothing and are not refused for the enemy's power: the count is exact.
        for (int i = 0; i < units / 2; ++i) {
            factory->DropSoldier(true, {left + 4 + float(i % 60) * 0.35f, 0, 0}, 1 + i % 5);
            factory->DropSoldier(false, {right - 4 - float(i % 60) * 0.35f, 0, 0}, 1 + i % 5);
        }
        atStart = battle.liveUnits();
    }
    Battle battle;
    tv::CreateManagerScript* factory = nullptr;
    int atStart = 0;
};

void BM_BattleFrame(benchmark::State& state) {
    FieldBattle f(int(state.range(0)));
    if (!f.factory) {
        state.SkipWithError("no unit factory in the battle scene");
        return;
    }
    Battle& b = f.battle;
    double liveSum = 0;
    int frames = 0;
    tv::FrameStats times;
    for (auto _ : state) {
        const double start = threadSeconds();
        b.world->step(tv::kHeadlessFrameTime);
        times.record(threadSeconds() - start);
        liveSum += b.liveUnits();
        ++frames;
    }
    const tv::FrameStats::Summary sum = times.summary();
    state.counters["frame_mean_ms"] = sum.mean * 1e3;
    state.counters["frame_p99_ms"] = sum.p99 * 1e3;
    state.counters["frame_worst_ms"] = sum.worst * 1e3;
    state.counters["peak_mib"] = double(tv::peakMemoryBytes()) / (1024.0 * 1024.0);
    state.counters["units_at_start"] = f.atStart;
    state.counters["mean_live_units"] = liveSum / frames;
    state.counters["objects_at_end"] = double(b.world->objects().size());
    // Wall time over live unit-frames, in microseconds.
    state.counters["us_per_unit"] =
        benchmark::Counter(liveSum * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// 50 to 800 units, 300 frames each: five seconds of real time, six and a half of game time, while
// the lines meet.
void atUnitCounts(benchmark::internal::Benchmark* b) {
    for (const int units : {50, 150, 400, 800}) b->Arg(units);
    b->Iterations(300)->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_BattleFrame)->Apply(atUnitCounts);

// The same battles, with Box2D's step timed against the plain copies every 20th frame. Apart
// from the frames above: building and stepping the copies leaves the caches cold for the
// battle's next frame, which would count in its frame times.
void BM_BattleBox2D(benchmark::State& state) {
    FieldBattle f(int(state.range(0)));
    if (!f.factory) {
        state.SkipWithError("no unit factory in the battle scene");
        return;
    }
    Battle& b = f.battle;
    const auto* physics = b.world->getSystem<tv::PhysicsSystem>();
    int frames = 0;
    double inBattle = 0, plain = 0, still = 0;
    int samples = 0;
    Places before;
    for (auto _ : state) {
        const bool sample = (frames + 1) % 20 == 0;
        if (sample) {
            state.PauseTiming();
            before = placesOf(*physics);
            state.ResumeTiming();
        }
        const double solver = physics->solverSeconds();
        const uint64_t steps = physics->solverSteps();
        b.world->step(tv::kHeadlessFrameTime);
        ++frames;
        // One step in the frame: each body's move is that step's.
        if (sample && physics->solverSteps() == steps + 1) {
            state.PauseTiming();
            inBattle += physics->solverSeconds() - solver;
            plain += plainStepSeconds(*physics, 0.02f, &before);
            still += plainStepSeconds(*physics, 0.02f);
            ++samples;
            state.ResumeTiming();
        }
    }
    if (samples > 0) {
        state.counters["box2d_in_battle_over_plain"] = inBattle / plain;
        // Against a copy whose code-moved bodies stand still (no broad-phase work for them).
        state.counters["box2d_in_battle_over_still_copy"] = inBattle / still;
    }
    state.counters["samples"] = samples;
}
BENCHMARK(BM_BattleBox2D)->Apply(atUnitCounts);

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
