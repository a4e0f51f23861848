// One physics step with N dynamic boxes settled in stacks on the ground, through the bridge
// (a world with objects, Rigidbody2D and BoxCollider2D, stepped one fixed step per frame) and
// through plain Box2D on the same bodies. Sleeping is off in both so every step does the same work.
#include "platform/core/ProjectSettings.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody2D.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

constexpr float kStep = 0.02f;
constexpr int kSettleSteps = 150;
constexpr int kColumns = 25;

tv::Vec2 startOf(int i) {
    return {float(i % kColumns) * 1.1f - 13, 0.6f + float(i / kColumns) * 1.05f};
}

struct Bridge {
    explicit Bridge(int n) {
        tv::ProjectSettings::reset();  // every layer meets every layer
        world = std::make_unique<tv::World>();
        tv::PhysicsSystem::install(*world).setAllowSleeping(false);
        tv::GameObject& ground = world->CreateGameObject("ground");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.AddComponent<tv::BoxCollider2D>().setSize({80, 1});
        for (int i = 0; i < n; ++i) {
            tv::GameObject& go = world->CreateGameObject("box");
            const tv::Vec2 p = startOf(i);
            go.transform().setPosition({p.x, p.y, 0});
            go.AddComponent<tv::Rigidbody2D>();
            go.AddComponent<tv::BoxCollider2D>();
        }
        for (int i = 0; i < kSettleSteps; ++i) step();
    }
    void step() { world->step(kStep); }
    std::unique_ptr<tv::World> world;
};

struct Plain {
    explicit Plain(int n) : world(b2Vec2(0, -9.81f)) {
        world.SetAllowSleeping(false);
        b2BodyDef gd;
        gd.position.Set(0, -0.5f);
        b2PolygonShape gs;
        gs.SetAsBox(40, 0.5f);
        b2FixtureDef gf;
        gf.shape = &gs;
        gf.friction = 0.4f;
        world.CreateBody(&gd)->CreateFixture(&gf);
        b2PolygonShape box;
        box.SetAsBox(0.5f, 0.5f);
        for (int i = 0; i < n; ++i) {
            b2BodyDef bd;
            bd.type = b2_dynamicBody;
            bd.angularDamping = 0.05f;
            const tv::Vec2 p = startOf(i);
            bd.position.Set(p.x, p.y);
            b2FixtureDef fd;
            fd.shape = &box;
            fd.density = 1;  // a unit box: mass 1, as the bridge sets it
            fd.friction = 0.4f;
            world.CreateBody(&bd)->CreateFixture(&fd);
        }
        for (int i = 0; i < kSettleSteps; ++i) step();
    }
    void step() { world.Step(kStep, 8, 3); }
    b2World world;
};

template <class Sim>
void BM_Step(benchmark::State& state) {
    const int n = int(state.range(0));
    Sim sim(n);
    for (auto _ : state) sim.step();
    state.counters["bodies"] = n;
    state.counters["per_body"] = benchmark::Counter(
        double(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Both in one run, step for step, so that machine noise falls on both alike.
void BM_BridgeOverPlain(benchmark::State& state) {
    const int n = int(state.range(0));
    Bridge bridge(n);
    Plain plain(n);
    using Clock = std::chrono::steady_clock;
    double bridgeTime = 0, plainTime = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        bridge.step();
        const auto t1 = Clock::now();
        plain.step();
        const auto t2 = Clock::now();
        bridgeTime += std::chrono::duration<double>(t1 - t0).count();
        plainTime += std::chrono::duration<double>(t2 - t1).count();
    }
    const double steps = double(state.iterations());
    state.counters["bridge_us"] = bridgeTime / steps * 1e6;
    state.counters["plain_us"] = plainTime / steps * 1e6;
    state.counters["ratio"] = plainTime > 0 ? bridgeTime / plainTime : 0;
}

}  // namespace

BENCHMARK(BM_Step<Bridge>)
    ->Name("BM_BridgeStep")
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Step<Plain>)
    ->Name("BM_PlainBox2DStep")
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BridgeOverPlain)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);
