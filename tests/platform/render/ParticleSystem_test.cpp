/*
 * Exercises a particle emitter from emission to drawing: bursts and steady rates, ageing and
 * death, motion, curves over a lifetime, loading from JSON and the pixels that come out. Most
 * tests build an emitter with automatic play off, set its public fields, then either call Play and
 * step the world's frames, or call Emit and look at the particles directly. Settings go in before
 * Play or Emit, so that the first particles are already born with them. Long lifetimes and zero
 * speeds recur because they hold deaths and movement out of tests that measure something else.
 */
#include "platform/render/ParticleSystem.h"
#include "platform/core/Random.h"
#include "platform/render/RenderTestSupport.h"

namespace tv {
namespace {

// The step for the test that calls Simulate itself instead of stepping a world.
constexpr float kFrame = 1.0f / 60.0f;

// The world owns the object, so the returned reference is good only while that world and the
// object live. Clearing playOnAwake before any frame runs leaves the start to the test's own Play
// or Emit.
ParticleSystem& emitter(World& world, Vec3 at = {0, 0, 0}) {
    GameObject& go = world.CreateGameObject("Emitter");
    go.transform().setPosition(at);
    auto& ps = go.AddComponent<ParticleSystem>();
    ps.playOnAwake = false;
    return ps;
}

TEST(ParticleSystem, BurstsFireAtTheirTimesOncePerCycle) {
    World world;
    ParticleSystem& ps = emitter(world);
    // Outlasts the roughly 2.5 seconds stepped here, so the live count equals the number emitted
    // so far.
    ps.startLifetime = 10;
    ps.duration = 1;
    // Listed out of time order on purpose: the later burst comes first, yet the one at 0 must
    // still fire first.
    ps.bursts = {{0.5f, 7}, {0, 30}};
    ps.Play();
    test::stepFrames(world, 1);
    EXPECT_EQ(ps.particleCount(), 30) << "the burst at 0 fires in the first frame";
    // 29 frames at 60 a second make 0.483 s, just short of the burst at 0.5; the two frames after
    // that reach 0.517 s and pass it.
    test::stepFrames(world, 28);
    EXPECT_EQ(ps.particleCount(), 30);
    test::stepFrames(world, 2);
    EXPECT_EQ(ps.particleCount(), 37);
    test::stepSeconds(world, 2);
    EXPECT_EQ(ps.particleCount(), 37) << "a cycle that does not loop fires once";
    EXPECT_FALSE(ps.isEmitting());
}

TEST(ParticleSystem, RateEmitsSteadilyForTheDuration) {
    World world;
    ParticleSystem& ps = emitter(world);
    ps.startLifetime = 100;
    ps.rateOverTime = 30;
    ps.duration = 2;
    ps.Play();
    test::stepSeconds(world, 1);
    // 30 a second for 1 s gives 30, and the 2 s duration caps the total at 60. The tolerance of
    // one allows for a particle falling on either side of a frame boundary.
    EXPECT_NEAR(ps.particleCount(), 30, 1);
    test::stepSeconds(world, 3);
    EXPECT_NEAR(ps.particleCount(), 60, 1) << "nothing after the duration";
}

TEST(ParticleSystem, LoopingRepeatsBurstsEveryCycle) {
    World world;
    ParticleSystem& ps = emitter(world);
    ps.startLifetime = 100;
    ps.looping = true;
    ps.duration = 0.5f;
    ps.bursts = {{0, 5}};
    ps.Play();
    // Four cycles of 5 make 20. Stopping at 1.6 rather than 1.5 keeps rounding in the step times
    // from deciding whether the fourth burst has fired.
    test::stepSeconds(world, 1.6);  // cycles start at 0, 0.5, 1.0, 1.5
    EXPECT_EQ(ps.particleCount(), 20);
    EXPECT_TRUE(ps.isEmitting());
}

TEST(ParticleSystem, ParticlesDieAtTheEndOfTheirLifetime) {
    World world;
    ParticleSystem& ps = emitter(world);
    ps.startLifetime = 0.5f;
    ps.bursts = {{0, 10}};
    ps.Play();
    test::stepFrames(world, 1);
    EXPECT_EQ(ps.particleCount(), 10);
    EXPECT_TRUE(ps.isPlaying());
    // With the first frame this reaches about 0.47 s, inside the 0.5 s lifetime; the next 0.1 s
    // carries it to about 0.57 s, past it.
    test::stepSeconds(world, 0.45);
    EXPECT_EQ(ps.particleCount(), 10);
    test::stepSeconds(world, 0.1);
    EXPECT_EQ(ps.particleCount(), 0);
    // An empty emitter may still be within its emission time, so more time passes before it is
    // expected to have finished.
    test::stepSeconds(world, 1);
    EXPECT_FALSE(ps.isPlaying()) << "finished: nothing emits and nothing is alive";
    EXPECT_FALSE(ps.IsAlive());
}

TEST(ParticleSystem, StopEndsEmissionButLetsParticlesPlayOut) {
    World world;
    ParticleSystem& ps = emitter(world);
    ps.looping = true;
    ps.startLifetime = 1;
    ps.rateOverTime = 60;
    ps.Play();
    test::stepSeconds(world, 0.5);
    const int alive = ps.particleCount();
    // About 30 are due after half a second at 60 a second; the loose bound only makes sure there
    // is something for Stop to leave alive.
    EXPECT_GT(alive, 20);
    ps.Stop();
    test::stepFrames(world, 5);
    EXPECT_FALSE(ps.isEmitting());
    EXPECT_LE(ps.particleCount(), alive) << "no new particles";
    EXPECT_GT(ps.particleCount(), 0) << "the live ones stay";
    // Longer than the 1 s lifetime, so even a particle born just before Stop has expired.
    test::stepSeconds(world, 1.1);
    EXPECT_EQ(ps.particleCount(), 0);

    ps.Play();
    test::stepSeconds(world, 0.2);
    EXPECT_GT(ps.particleCount(), 0) << "Play starts it again";
    // No frame runs between Clear and the count: the particles must go at once, not at the next
    // step.
    ps.Clear();
    EXPECT_EQ(ps.particleCount(), 0);
}

TEST(ParticleSystem, StopByNameAsAMessage) {
    World world;
    ParticleSystem& ps = emitter(world);
    ps.looping = true;
    ps.rateOverTime = 10;
    ps.Play();
    // The message is delivered within the call, as the check follows without a frame in between.
    ps.gameObject().SendMessage("Stop");
    EXPECT_FALSE(ps.isEmitting());
}

TEST(ParticleSystem, PlayOnAwakeStartsWhenSpawned) {
    World world;
    GameObject& go = world.CreateGameObject("Dust");
    auto& ps = go.AddComponent<ParticleSystem>();
    EXPECT_TRUE(ps.isPlaying());
    EXPECT_TRUE(ps.isEmitting());
}

TEST(ParticleSystem, SpeedAndDirectionStayWithinTheCone) {
    World world;
    ParticleSystem& ps = emitter(world, {2, 3, 0});
    ps.startLifetime = 10;
    ps.startSpeed = MinMax(2, 4);
    ps.angle = 90;
    // The spread is the full width of the cone, centred on the angle: 90 with a spread of 60
    // allows 30 degrees to either side, so 60 to 120.
    ps.spread = 60;
    // Emit adds particles immediately, without Play or a step, so the positions read below are
    // still those at birth.
    ps.Emit(200);
    ASSERT_EQ(ps.particleCount(), 200);
    for (const auto& p : ps.particles()) {
        const float speed = glm::length(p.velocity);
        EXPECT_GE(speed, 2 - 1e-4);
        EXPECT_LE(speed, 4 + 1e-4);
        const float deg = std::atan2(p.velocity.y, p.velocity.x) * 180 / 3.14159265f;
        EXPECT_GE(deg, 60 - 1e-3);
        EXPECT_LE(deg, 120 + 1e-3);
        EXPECT_EQ(p.position, Vec2(2, 3)) << "born at the emitter in world simulation";
    }
}

TEST(ParticleSystem, GravityAndDragShapeTheFlight) {
    World world;
    ParticleSystem& ps = emitter(world);
    ps.startLifetime = 10;
    ps.startSpeed = 0;
    ps.gravity = {0, -10};
    ps.Emit(1);
    // One step of half a second: -10 * 0.5 gives a velocity of -5. The exact fall would be 1.25,
    // and the position is only checked to be beyond 1, which leaves room for the integration
    // method.
    ps.Simulate(0.5f);
    EXPECT_NEAR(ps.particles()[0].velocity.y, -5, 1e-4);
    EXPECT_LT(ps.particles()[0].position.y, -1);

    ParticleSystem& slow = emitter(world);
    slow.startLifetime = 10;
    slow.startSpeed = 10;
    slow.angle = 0;
    slow.drag = 1;
    slow.Emit(1);
    // A drag of 1 over one second leaves about 10 / e = 3.7 of the speed, hence the bound of 4.
    // Small steps keep the result close to that decay.
    for (int i = 0; i < 60; ++i) slow.Simulate(kFrame);
    EXPECT_LT(slow.particles()[0].velocity.x, 4) << "drag slows it";
    EXPECT_GT(slow.particles()[0].velocity.x, 0);
}

TEST(ParticleSystem, WorldParticlesStayBehindLocalOnesFollow) {
    test::RenderAssets assets;
    for (const SimulationSpace space : {SimulationSpace::World, SimulationSpace::Local}) {
        test::DrawFixture f;
        ParticleSystem& ps = emitter(f.world, {-1, 0, 0});
        ps.simulationSpace = space;
        ps.startSpeed = 0;
        ps.startLifetime = 10;
        ps.startSize = 0.4f;
        ps.Emit(1);
        // The emitter moves after the birth and the particle has no speed, so only the simulation
        // space decides where it is drawn. At 100 pixels per unit around the centre column 200, x
        // = -1 lands on column 100 and x = 1 on column 300.
        ps.transform().setPosition({1, 0, 0});
        f.draw();
        const bool local = space == SimulationSpace::Local;
        SCOPED_TRACE(local ? "local" : "world");
        EXPECT_EQ(f.at(100, 100).r > 200, !local) << "left, where it was born: " << f.at(100, 100);
        EXPECT_EQ(f.at(300, 100).r > 200, local) << "right, with the emitter: " << f.at(300, 100);
        EXPECT_NEAR(ps.bounds().center.x, local ? 1 : -1, 1e-4);
    }
}

TEST(ParticleSystem, SizeAndColourOverLifetimeInterpolate) {
    World world;
    ParticleSystem& ps = emitter(world);
    ps.sizeOverLifetime = {{0, 1}, {0.5f, 3}, {1, 0}};
    ps.colorOverLifetime = {{0, {1, 1, 1, 1}}, {1, {1, 0, 0, 0}}};
    struct Case {
        float life, size, green, alpha;
    };
    // Life is the fraction of the lifetime used up. At 0.25 the size is halfway from 1 to 3, so 2;
    // at 0.75 halfway from 3 to 0, so 1.5. A life of 2 lies past the last key and holds that key's
    // value.
    const Case cases[] = {{0, 1, 1, 1},          {0.25f, 2, 0.75f, 0.75f},
                          {0.5f, 3, 0.5f, 0.5f}, {0.75f, 1.5f, 0.25f, 0.25f},
                          {1, 0, 0, 0},          {2, 0, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_NEAR(ps.sizeAt(c.life), c.size, 1e-5) << c.life;
        EXPECT_NEAR(ps.colorAt(c.life).g, c.green, 1e-5) << c.life;
        EXPECT_NEAR(ps.colorAt(c.life).a, c.alpha, 1e-5) << c.life;
    }
    // With no keys set, the curves leave a particle as it is: factor 1 and white.
    ParticleSystem& plain = emitter(world);
    EXPECT_EQ(plain.sizeAt(0.7f), 1);
    EXPECT_EQ(plain.colorAt(0.7f), Color::white());
}

TEST(ParticleSystem, TheSameSeedGivesTheSameParticles) {
    auto run = [] {
        // Seeding inside the lambda restarts the random sequence for both runs; seeding once
        // outside would let the second run continue where the first ended.
        Random::seed(1234);
        World world;
        ParticleSystem& ps = emitter(world);
        ps.startLifetime = MinMax(0.5f, 2);
        ps.startSpeed = MinMax(1, 5);
        ps.spread = 180;
        ps.radius = 0.5f;
        ps.bursts = {{0, 50}};
        ps.rateOverTime = 20;
        ps.Play();
        test::stepSeconds(world, 0.7);
        // Returned by value, because the world and its emitter are destroyed when the lambda ends.
        return ps.particles();
    };
    const auto a = run();
    const auto b = run();
    ASSERT_EQ(a.size(), b.size());
    // Guards against a comparison of nearly empty lists: 50 from the burst and about 14 from the
    // rate, less the few whose lifetime is under 0.7 s.
    ASSERT_GT(a.size(), 40u);
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].position, b[i].position);
        EXPECT_EQ(a[i].lifetime, b[i].lifetime);
    }
}

TEST(ParticleSystem, MaxParticlesCapsEmission) {
    World world;
    ParticleSystem& ps = emitter(world);
    ps.maxParticles = 25;
    // The cap holds for direct Emit calls too; the 75 beyond it are dropped.
    ps.Emit(100);
    EXPECT_EQ(ps.particleCount(), 25);
}

TEST(ParticleSystem, DestroyWhenDoneRemovesTheEffect) {
    World world;
    ParticleSystem& ps = emitter(world);
    ps.destroyWhenDone = true;
    ps.startLifetime = 0.2f;
    ps.duration = 0.1f;
    ps.bursts = {{0, 3}};
    ps.Play();
    // Only this handle may be used after the steps: it turns false once the object is destroyed,
    // while ps would refer to a component that no longer exists.
    Ref<GameObject> go = &ps.gameObject();
    test::stepSeconds(world, 0.5);
    EXPECT_FALSE(go) << "gone once its particles are";
}

TEST(ParticleSystem, ReadsItsSettingsFromData) {
    test::RenderAssets assets;
    assets.write("Prefabs/Test/Boom.prefab.json",
                 R"({"name": "Boom", "components": [{"type": "ParticleSystem",
        "duration": 2, "looping": true, "startLifetime": [0.5, 1], "startSpeed": 3, "startColor": "#FF8800",
        "spread": 45, "bursts": [{"time": 0.25, "count": 12}], "gravity": [0, -9.8],
        "sizeOverLifetime": [[0, 1], [1, 0.5]], "colorOverLifetime": [[0, "#FFFFFF"], [1, "#FFFFFF00"]],
        "simulationSpace": "Local", "sprite": "Test/white", "sortingOrder": 4}]})");
    GameObject* prefab = Assets::LoadPrefabStrict("Prefabs/Test/Boom");
    ASSERT_TRUE(prefab);
    World world;
    auto* ps = world.Instantiate(*prefab).GetComponent<ParticleSystem>();
    ASSERT_TRUE(ps);
    EXPECT_EQ(ps->duration, 2);
    EXPECT_TRUE(ps->looping);
    EXPECT_EQ(ps->startLifetime.min, 0.5f);
    EXPECT_EQ(ps->startLifetime.max, 1);
    // A single number in the data sets both ends of the range, whereas a pair such as
    // startLifetime's gives min and max.
    EXPECT_EQ(ps->startSpeed.min, 3);
    EXPECT_EQ(ps->startSpeed.max, 3);
    ASSERT_EQ(ps->bursts.size(), 1u);
    EXPECT_EQ(ps->bursts[0].count, 12);
    EXPECT_EQ(ps->simulationSpace, SimulationSpace::Local);
    ASSERT_EQ(ps->colorOverLifetime.size(), 2u);
    EXPECT_EQ(ps->colorOverLifetime[1].color.a, 0);
    EXPECT_EQ(ps->sortingOrder, 4);
    EXPECT_TRUE(ps->sprite);
    EXPECT_TRUE(ps->isPlaying()) << "a copy plays on awake";

    struct Bad {
        const char* field;
        const char* value;
    };
    // An unknown name, a negative count, a range of three numbers and a key without its colour.
    const Bad bad[] = {{"simulationSpace", "\"Sideways\""},
                       {"bursts", "[{\"time\": 0, \"count\": -1}]"},
                       {"startSpeed", "[1, 2, 3]"},
                       {"colorOverLifetime", "[[0]]"}};
    for (const Bad& b : bad) {
        // The same path is rewritten for each case, so the strict load has to read the new
        // contents every time.
        assets.write("Prefabs/Test/Bad.prefab.json",
                     std::string(R"({"name": "Bad", "components": [{"type": "ParticleSystem", ")") + b.field +
                         "\": " + b.value + "}]}");
        try {
            Assets::LoadPrefabStrict("Prefabs/Test/Bad");
            ADD_FAILURE() << b.field << " should not load";
        } catch (const DataError& e) {
            // The error must point at the offending field itself, for example
            // /components/0/bursts, not merely at the component or the file.
            EXPECT_EQ(e.pointer(), std::string("/components/0/") + b.field) << e.what();
        }
    }
}

TEST(ParticleSystem, ParticlesDrawWithTheirColour) {
    test::RenderAssets assets;
    test::DrawFixture f;
    ParticleSystem& ps = emitter(f.world);
    ps.sprite = Sprites::load("Test/white");
    ps.startColor = {0, 0, 1, 1};
    ps.startSpeed = 0;
    ps.startSize = 0.5f;
    ps.startLifetime = 10;
    ps.Emit(3);
    f.draw();
    EXPECT_TRUE(test::near(f.at(200, 100), test::kBlue)) << f.at(200, 100);
    // Half a unit is 50 pixels, so the square reaches 25 from the centre row 100; row 130 is just
    // outside it.
    EXPECT_TRUE(test::near(f.at(200, 130), test::kBlack)) << "half a unit across: " << f.at(200, 130);
    // The three particles lie on the same spot with the same sprite and still count as three
    // draws.
    EXPECT_EQ(f.render->lastDrawCount(), 3u);
}

}  // namespace
}  // namespace tv
