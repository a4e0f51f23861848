#pragma once
// Frame statistics of a run: printed at its end with --stats, and shown live in a window while
// F3 is switched on (the last two seconds' frame times, object and body counts, peak memory).
#include "platform/core/FrameStats.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"

#include <string>

namespace tv {

class Text;

class StatsView final : public System {
public:
    void record(double seconds) { stats_.record(seconds); }
    const FrameStats& stats() const { return stats_; }

    void beforeUpdate(World& world) override;

    // "frame … ms mean, … p50, … p99, … worst (N frames); objects N, bodies N; peak memory N MiB"
    std::string report(const World& world, size_t lastFrames = 0) const;
    bool showing() const { return showing_; }
    // What F3 shows: the last two seconds' frames, the counts and the peak.
    std::string liveText(const World& world) const;

private:
    void show(World& world, bool on);
    FrameStats stats_;
    bool showing_ = false;
    Ref<GameObject> panel_;
    Ref<Text> text_;
    double sinceUpdate_ = 0;
};

}  // namespace tv
