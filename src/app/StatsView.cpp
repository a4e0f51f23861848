#include "app/StatsView.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <fmt/format.h>

namespace tv {
namespace {

// Two seconds of frames at 60 a second.
constexpr size_t kLiveFrames = 120;
constexpr double kRefreshSeconds = 0.25;

}  // namespace

std::string StatsView::report(const World& world, size_t lastFrames) const {
    const auto* physics = world.getSystem<PhysicsSystem>();
    return fmt::format("{}; objects {}, bodies {}; peak memory {:.1f} MiB",
                       FrameStats::describe(stats_.summary(lastFrames)), world.objects().size(),
                       physics ? physics->bodyCount() : 0, double(peakMemoryBytes()) / (1024.0 * 1024.0));
}

void StatsView::beforeUpdate(World& world) {
    if (Input::GetKeyDown(Key::F3)) show(world, !showing_);
    if (!showing_ || !text_) return;
    sinceUpdate_ += Time::unscaledDeltaTime();
    if (sinceUpdate_ < kRefreshSeconds) return;
    sinceUpdate_ = 0;
    std::string line = report(world, kLiveFrames);
    // One fact a line, so that it fits a phone's width.
    for (const char* at : {"; objects", "; peak"}) {
        if (const size_t i = line.find(at); i != std::string::npos) line.replace(i, 2, "\n");
    }
    text_->text = line;
}

void StatsView::show(World& world, bool on) {
    showing_ = on;
    if (!on) {
        if (panel_) panel_->SetActive(false);
        return;
    }
    if (panel_) {
        panel_->SetActive(true);
        return;
    }
    GameObject& root = world.CreateGameObject("FrameStats");
    world.DontDestroyOnLoad(root);
    auto& canvas = root.AddComponent<Canvas>();
    canvas.sortingOrder = 32000;  // above every game canvas
    GameObject& box = world.CreateGameObject("Text", &root);
    auto& rt = box.AddComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = rt.pivot = {0, 1};
    rt.anchoredPosition = {12, -12};
    rt.sizeDelta = {900, 120};
    auto& text = box.AddComponent<Text>();
    text.fontSize = 26;
    text.color = Color{1, 1, 0.4f, 1};
    text.raycastTarget = false;
    panel_ = root;
    text_ = text;
    sinceUpdate_ = kRefreshSeconds;
}

}  // namespace tv
