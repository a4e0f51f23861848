// Laying out and drawing a 300-element canvas (panels of buttons with labels and filled bars).
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/detail/SdlRenderBackend.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

#include <benchmark/benchmark.h>

namespace tv {
namespace {

// 20 panels × (1 panel + 7 rows of button, label) ≈ 300 elements.
void buildCanvas(World& world) {
    GameObject& canvas = world.CreateGameObject("Canvas");
    canvas.AddComponent<Canvas>();
    for (int p = 0; p < 20; ++p) {
        GameObject& panel = world.CreateGameObject("Panel", &canvas);
        auto& prt = panel.AddComponent<RectTransform>();
        // Both anchors are one point, so sizeDelta is the panel's full size. The grid has 5
        // columns and 4 rows: p = 7 is column 2, row 1, at (0.5, 0.37) of the canvas.
        prt.anchorMin = prt.anchorMax = {float(p % 5) / 5 + 0.1f, float(p / 5) / 4 + 0.12f};
        prt.sizeDelta = {360, 250};
        panel.AddComponent<Image>().color = Color{0.2f, 0.25f, 0.3f, 0.9f};
        for (int i = 0; i < 7; ++i) {
            GameObject& b = world.CreateGameObject("Button", &panel);
            auto& brt = b.AddComponent<RectTransform>();
            // Anchored along the panel's top edge, so the width is the panel's less 20 and the
            // offset runs down from the top. Rows are 34 apart and 30 high: the seventh starts at
            // 214 and ends at 244, inside the panel's 250.
            brt.anchorMin = {0, 1};
            brt.anchorMax = {1, 1};
            brt.pivot = {0.5f, 1};
            brt.sizeDelta = {-20, 30};
            brt.anchoredPosition = {0, -10.0f - 34.0f * float(i)};
            auto& img = b.AddComponent<Image>();
            img.type = Image::Type::Filled;
            img.fillMethod = Image::FillMethod::Horizontal;
            // Fills run from 1/7 in the first row to 1 in the last, so both partial and full bars
            // are drawn.
            img.setFillAmount(float(i + 1) / 7);
            b.AddComponent<Button>();
            GameObject& label = world.CreateGameObject("Text", &b);
            label.AddComponent<RectTransform>().setStretch();
            auto& t = label.AddComponent<Text>();
            t.text = "Item " + std::to_string(p * 7 + i);
            t.fontSize = 20;
            t.alignment = TextAnchor::MiddleCenter;
        }
    }
}

void BM_LayoutCanvas300(benchmark::State& state) {
    World world;
    auto& ui = world.addSystem<UISystem>();
    buildCanvas(world);
    // An untimed first pass, so the loop measures repeated layouts of an unchanged canvas.
    ui.layoutNow(world, {1280, 720});
    for (auto _ : state) {
        ui.layoutNow(world, {1280, 720});
        benchmark::DoNotOptimize(ui.layout().entries().data());
    }
    state.counters["elements"] = double(ui.layout().elementCount());
    // The inverted rate is measured time over elements laid out: 1000 passes of 300 elements
    // divide it by 300,000.
    state.counters["us_per_element"] =
        benchmark::Counter(double(state.iterations()) * double(ui.layout().elementCount()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LayoutCanvas300)->Unit(benchmark::kMillisecond);

// The input phase too: layout plus the event system's raycast of a moving pointer.
void BM_InputPhase300(benchmark::State& state) {
    World world;
    world.addSystem<InputSystem>();
    auto& ui = world.addSystem<UISystem>();
    buildCanvas(world);
    Screen::setSize(1280, 720);
    float x = 0;
    for (auto _ : state) {
        // Steps 7 pixels a frame up to 1274, then restarts at 0, so the pointer stays on the
        // 1280-wide screen.
        x = x > 1270 ? 0 : x + 7;
        Input::injectPointer(PointerAction::Move, {x, 360});
        // No world.step runs here, so the frame is begun by hand, after the move is injected and
        // before the interface reads it.
        Input::beginFrame();
        ui.beforeUpdate(world);
    }
    // Input's state is static and would outlive this world into the next benchmark.
    Input::reset();
}
BENCHMARK(BM_InputPhase300)->Unit(benchmark::kMillisecond);

void BM_DrawCanvas300Software(benchmark::State& state) {
    World world;
    auto& ui = world.addSystem<UISystem>();
    buildCanvas(world);
    auto backend = SdlRenderBackend::createSoftware(1280, 720);
    ui.paint(world, *backend);  // texts are drawn into textures once
    for (auto _ : state) {
        // The panels are translucent and would build up over the previous frame; the clear is part
        // of the measured time.
        backend->clear(Color::black());
        ui.paint(world, *backend);
    }
}
BENCHMARK(BM_DrawCanvas300Software)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tv
