// Per-object costs of the engine core's hot paths.
#include "platform/assets/Assets.h"
#include "platform/core/World.h"

#include <benchmark/benchmark.h>

namespace tv {
namespace {

// The component that the update, message, spawn and scheduling benchmarks put on their objects.
// Its methods do no more than add to a counter, so the measured time is nearly all the engine's
// dispatch.
class BenchUnit : public Behaviour {
    TV_COMPONENT(BenchUnit, Behaviour)

public:
    int frames = 0;
    int damage = 0;
    float speed = 2;
    Ref<GameObject> target;
    void Update() override { ++frames; }
    void Damage(int hitVal) { damage += hitVal; }
    void Tick() { ++frames; }
};

// The strings registered here are the ones the benchmarks call by: "Damage" through SendMessage
// and "Tick" through InvokeRepeating. Renaming one means changing its caller too.
TV_REFLECT(BenchUnit) {
    r.field("speed", &BenchUnit::speed);
    r.field("target", &BenchUnit::target);
    r.op("Damage", &BenchUnit::Damage);
    r.op("Tick", &BenchUnit::Tick);
}

// The update phase over 1,000 behaviours; reported per call.
void BM_UpdateCall(benchmark::State& state) {
    World world;
    const int n = 1000;
    for (int i = 0; i < n; ++i) world.CreateGameObject("u").AddComponent<BenchUnit>();
    world.clock().timeScale = 0;  // no fixed steps: the frame is the update walk
    // An untimed first step keeps the new components' first-frame work out of the loop.
    world.step(0.01f);
    for (auto _ : state) world.step(0.01f);
    // The value is in seconds per call: a 5 µs step over 1,000 components gives 5e-9.
    state.counters["ns_per_update"] = benchmark::Counter(
        double(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UpdateCall);

void BM_MessageByName(benchmark::State& state) {
    World world;
    GameObject& go = world.CreateGameObject("soldier_type1(Clone)");
    go.AddComponent<BenchUnit>();
    // Built once outside the loop, so that the timing covers the send and not the making of the
    // argument.
    const Value arg = 40;
    for (auto _ : state) go.SendMessage("Damage", arg);
    benchmark::DoNotOptimize(go.GetComponent<BenchUnit>()->damage);
}
BENCHMARK(BM_MessageByName);

void BM_TagLookupOver1000Objects(benchmark::State& state) {
    World world;
    // Odd indices get "left", so a lookup finds 500 of the 1,000 objects. The timed body includes
    // building and freeing the result list.
    for (int i = 0; i < 1000; ++i) world.CreateGameObject("o").setTag(i % 2 ? "left" : "right");
    for (auto _ : state) {
        auto found = world.FindGameObjectsWithTag("left");
        benchmark::DoNotOptimize(found.data());
    }
}
BENCHMARK(BM_TagLookupOver1000Objects);

void BM_Spawn12ObjectPrefab(benchmark::State& state) {
    World world;
    GameObject& proto = world.CreateGameObject("tank_type1");
    proto.setTag("left");
    proto.SetActive(false);
    for (int i = 0; i < 11; ++i) {
        // Parts 0 to 5 hang from the root and parts 6 to 10 from part 0, its first child. With the
        // root that makes 12 objects on three levels.
        GameObject& part =
            world.CreateGameObject("part" + std::to_string(i), i < 6 ? &proto : proto.child(0));
        // Every part refers to the prototype's root, so the copied hierarchy has references within
        // itself as well as plain fields.
        part.AddComponent<BenchUnit>().target = &proto;
    }
    proto.SetActive(true);
    std::vector<GameObject*> spawned;
    for (auto _ : state) {
        spawned.push_back(&world.Instantiate(proto, Vec3(1, 2, 0), Quat(1, 0, 0, 0)));
        // Clones are cleared in batches with the clock stopped, which bounds the live ones at 256
        // * 12 = 3,072 objects and spreads the cost of pausing over 256 spawns. The zero-length
        // step runs a frame after the Destroy calls without advancing time.
        if (spawned.size() == 256) {
            state.PauseTiming();
            for (GameObject* g : spawned) world.Destroy(g);
            world.step(0);
            spawned.clear();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_Spawn12ObjectPrefab);

// One scheduled named step firing, measured over 1,000 repeating steps.
void BM_ScheduledStep(benchmark::State& state) {
    World world;
    const int n = 1000;
    for (int i = 0; i < n; ++i) {
        // The interval equals the 0.01 s frame length used below; changing one alone would break
        // the count of one firing per frame that the counter divides by.
        world.CreateGameObject("t").AddComponent<BenchUnit>().InvokeRepeating("Tick", 0, 0.01f);
    }
    world.step(0.01f);
    for (auto _ : state) world.step(0.01f);  // every step fires once a frame
    // Divides the whole frame by 1,000, so the figure also carries each component's Update call,
    // not the scheduler alone.
    state.counters["ns_per_step"] = benchmark::Counter(
        double(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ScheduledStep);

}  // namespace
}  // namespace tv
