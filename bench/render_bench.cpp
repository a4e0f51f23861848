// Drawing cost per frame with the software renderer at 1280×720: the figure a screenshot run or
// a machine without a graphics driver pays.
#include "platform/core/FrameStats.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/detail/SdlRenderBackend.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>

namespace tv {
namespace {

const char* const kSprites[] = {"Sprites/Effects/smoke_1", "Sprites/Effects/fireball_1",
                                "Sprites/Battlefield/Decorations/sandbags",
                                "Sprites/Battlefield/Flying/cloud1", "Prefabs/flags_style1_small/Germany"};

struct Scene {
    World world;
    RenderSystem* render;
    std::unique_ptr<SdlRenderBackend> backend = SdlRenderBackend::createSoftware(1280, 720);
    Scene() {
        GameObject& cam = world.CreateGameObject("Main Camera");
        cam.setTag("MainCamera");
        cam.transform().setPosition({0, 0, -10});
        cam.AddComponent<Camera>().orthographicSize = 5;
        render = &world.addSystem<RenderSystem>();
        Random::seed(3);
    }
};

void BM_DrawSprites(benchmark::State& state) {
    Scene s;
    const int n = int(state.range(0));
    for (int i = 0; i < n; ++i) {
        GameObject& go = s.world.CreateGameObject("S");
        go.transform().setPosition(
            {Random::Range(-8.5f, 8.5f), Random::Range(-4.5f, 4.5f), Random::Range(0.f, 5.f)});
        go.transform().setEulerAngles({0, 0, state.range(1) ? Random::Range(0.f, 360.f) : 0.f});
        auto& sr = go.AddComponent<SpriteRenderer>();
        sr.sprite = Sprites::load(kSprites[i % std::size(kSprites)]);
        sr.sortingOrder = Random::Range(-3, 3);
        // A tint with alpha takes the renderer's slow blending path; most sprites are untinted.
        if (state.range(2)) sr.color = {1, 0.8f, 0.8f, 0.9f};
    }
    s.render->render(s.world, *s.backend);  // rasterise and upload once
    for (auto _ : state) {
        s.render->render(s.world, *s.backend);
        benchmark::DoNotOptimize(s.render->lastDrawCount());
    }
    state.counters["drawn"] = double(s.render->lastDrawCount());
}
// Arguments: sprites, rotated, tinted.
BENCHMARK(BM_DrawSprites)
    ->Args({1000, 0, 0})
    ->Args({1000, 0, 1})
    ->Args({1000, 1, 0})
    ->Args({100, 0, 0})
    ->Unit(benchmark::kMillisecond);

// Sorting and culling alone: sprites far outside the view cost the walk, not the drawing.
void BM_SortAndCull(benchmark::State& state) {
    Scene s;
    for (int i = 0; i < 1000; ++i) {
        GameObject& go = s.world.CreateGameObject("S");
        go.transform().setPosition({100.0f + i, 0, 0});
        go.AddComponent<SpriteRenderer>().sprite = Sprites::load(kSprites[0]);
    }
    for (auto _ : state) s.render->render(s.world, *s.backend);
}
BENCHMARK(BM_SortAndCull)->Unit(benchmark::kMillisecond);

void BM_ParticleUpdate(benchmark::State& state) {
    Scene s;
    GameObject& go = s.world.CreateGameObject("Fx");
    auto& ps = go.AddComponent<ParticleSystem>();
    ps.maxParticles = 2000;
    ps.startLifetime = 1e9f;  // the loop runs for millions of simulated seconds
    ps.spread = 360;
    ps.gravity = {0, -2};
    ps.Emit(1000);
    for (auto _ : state) ps.Simulate(1.0f / 60);
    state.counters["particles"] = double(ps.particleCount());
}
BENCHMARK(BM_ParticleUpdate)->Unit(benchmark::kMicrosecond);

// An explosion's worth of smoke: 300 soft particles of about 40 pixels, fading.
void BM_DrawParticles(benchmark::State& state) {
    Scene s;
    GameObject& go = s.world.CreateGameObject("Fx");
    auto& ps = go.AddComponent<ParticleSystem>();
    ps.sprite = Sprites::load(kSprites[0]);
    ps.startLifetime = 1e9f;
    ps.startSpeed = MinMax(0, 4);
    ps.startSize = MinMax(0.3f, 0.8f);
    ps.spread = 360;
    ps.Emit(300);
    ps.Simulate(0.5f);
    s.render->render(s.world, *s.backend);
    for (auto _ : state) s.render->render(s.world, *s.backend);
    state.counters["drawn"] = double(s.render->lastDrawCount());
}
BENCHMARK(BM_DrawParticles)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tv

namespace tv {
namespace {

// 400 sprites in a 1280×720 window with the window's own (accelerated) renderer, presented each
// frame without vsync; run under a display (xvfb-run gives OpenGL on llvmpipe). Reports the p99.
void BM_DrawSpritesWindow(benchmark::State& state) {
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 1280, 720, SDL_WINDOW_HIDDEN);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!renderer) {
        state.SkipWithError("no accelerated renderer");
        if (window) SDL_DestroyWindow(window);
        return;
    }
    {
        Scene s;
        auto backend = std::make_unique<SdlRenderBackend>(renderer);
        const int n = int(state.range(0));
        for (int i = 0; i < n; ++i) {
            GameObject& go = s.world.CreateGameObject("S");
            go.transform().setPosition(
                {Random::Range(-8.5f, 8.5f), Random::Range(-4.5f, 4.5f), Random::Range(0.f, 5.f)});
            go.transform().setEulerAngles({0, 0, i % 4 == 0 ? Random::Range(0.f, 360.f) : 0.f});
            auto& sr = go.AddComponent<SpriteRenderer>();
            sr.sprite = Sprites::load(kSprites[i % std::size(kSprites)]);
            sr.sortingOrder = Random::Range(-3, 3);
        }
        s.render->render(s.world, *backend);
        backend->present();
        FrameStats times;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            s.render->render(s.world, *backend);
            backend->present();
            times.record(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        const FrameStats::Summary sum = times.summary();
        state.counters["frame_p99_ms"] = sum.p99 * 1e3;
        state.counters["frame_mean_ms"] = sum.mean * 1e3;
    }  // the backend frees the renderer
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_DrawSpritesWindow)->Arg(400)->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tv
