/*
 * Turns the recorded frame times, the world's object and body counts and the peak memory into
 * text, either on request or in a live overlay. F3 flips the overlay, whose objects are built at
 * the first switch-on and afterwards only activated or deactivated. While it is on, beforeUpdate
 * gathers elapsed time and rewrites the text once a quarter of a second has built up.
 */
#include "app/StatsView.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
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
    // A world without a physics system reports 0 bodies.
    const auto* physics = world.getSystem<PhysicsSystem>();
    return fmt::format("{}; objects {}, bodies {}; peak memory {:.1f} MiB",
                       FrameStats::describe(stats_.summary(lastFrames)), world.objects().size(),
                       physics ? physics->bodyCount() : 0, double(peakMemoryBytes()) / (1024.0 * 1024.0));
}

void StatsView::beforeUpdate(World& world) {
    if (Input::GetKeyDown(Key::F3)) show(world, !showing_);
    if (!showing_ || !text_) return;
    // Unscaled time, because a paused battle sets the time scale to 0 and the figures must still
    // refresh then.
    sinceUpdate_ += Time::unscaledDeltaTime();
    if (sinceUpdate_ < kRefreshSeconds) return;
    // The overshoot is dropped, not carried over: at 0.1 s a frame the text changes every 0.3 s.
    sinceUpdate_ = 0;
    text_->text = liveText(world);
}

// One fact a line, short enough for a phone held upright.
std::string StatsView::liveText(const World& world) const {
    const FrameStats::Summary s = stats_.summary(kLiveFrames);
    const auto* physics = world.getSystem<PhysicsSystem>();
    // Times are kept in seconds, so 0.0167 is shown as 16.70.
    return fmt::format(
        "frame ms  mean {:.2f}  p50 {:.2f}  p99 {:.2f}  worst {:.2f}\nobjects {}  bodies {}\n"
        "peak memory {:.1f} MiB",
        s.mean * 1e3, s.p50 * 1e3, s.p99 * 1e3, s.worst * 1e3, world.objects().size(),
        physics ? physics->bodyCount() : 0, double(peakMemoryBytes()) / (1024.0 * 1024.0));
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
    // Marking the root is enough to carry the whole overlay across scene loads, since the box and
    // the text hang below it.
    world.DontDestroyOnLoad(root);
    auto& canvas = root.AddComponent<Canvas>();
    canvas.sortingOrder = 32000;  // above every game canvas
    // Below the battle's top bar, on a dark box so that it reads over any scene.
    GameObject& box = world.CreateGameObject("Panel", &root);
    auto& rt = box.AddComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = rt.pivot = {0, 1};
    rt.anchoredPosition = {24, -150};
    rt.sizeDelta = {820, 112};
    auto& back = box.AddComponent<Image>();
    back.color = Color{0, 0, 0, 0.6f};
    // Presses go through the box to whatever lies under it; the text does the same.
    back.raycastTarget = false;
    GameObject& line = world.CreateGameObject("Text", &box);
    auto& lrt = line.AddComponent<RectTransform>();
    lrt.anchorMin = {0, 0};
    lrt.anchorMax = {1, 1};
    lrt.sizeDelta = {-24, -16};  // a margin inside the box
    auto& text = line.AddComponent<Text>();
    text.fontSize = 26;
    text.color = Color{1, 1, 0.55f, 1};
    text.horizontalOverflow = HorizontalWrapMode::Overflow;
    text.raycastTarget = false;
    panel_ = root;
    text_ = text;
    // Starts the count full, so the beforeUpdate call that built the panel also fills in its text.
    sinceUpdate_ = kRefreshSeconds;
}

}  // namespace tv
