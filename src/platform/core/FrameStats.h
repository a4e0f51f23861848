#pragma once
// Frame times of a run, for the statistics a developer asks for at the end (--stats) and a
// player sees live: mean, median, 99th percentile and worst; and the process's peak memory.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tv {

class FrameStats {
public:
    struct Summary {
        size_t frames = 0;
        double mean = 0, p50 = 0, p99 = 0, worst = 0;  // seconds
    };

    void record(double seconds);
    void clear() { times_.clear(); }
    size_t frames() const { return times_.size(); }
    // Over every recorded frame, or over the last `last` of them.
    Summary summary(size_t last = 0) const;

    // "frame 1.234 ms mean, 1.100 p50, 2.345 p99, 5.678 worst (600 frames)"
    static std::string describe(const Summary& s);

private:
    std::vector<float> times_;
};

// The most memory the process has held at once (resident), in bytes; 0 where unknown.
uint64_t peakMemoryBytes();

}  // namespace tv
