/*
 * Collects frame times in recording order and reduces all of them, or the latest ones, to a
 * summary that describe prints in milliseconds.
 */
#include "platform/core/FrameStats.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numeric>

#include <sys/resource.h>

namespace tv {

void FrameStats::record(double seconds) {
    times_.push_back(float(seconds));
}

FrameStats::Summary FrameStats::summary(size_t last) const {
    Summary s;
    const size_t n = last == 0 ? times_.size() : std::min(last, times_.size());
    if (n == 0) return s;
    // Sorting a copy leaves times_ in recording order, which picking the last n relies on.
    std::vector<float> sorted(times_.end() - ptrdiff_t(n), times_.end());
    std::sort(sorted.begin(), sorted.end());
    // Nearest rank: the smallest time that at least that share of the frames do not exceed.
    const auto rank = [&](double q) { return double(sorted[size_t(std::ceil(q * double(n))) - 1]); };
    s.frames = n;
    s.mean = std::accumulate(sorted.begin(), sorted.end(), 0.0) / double(n);
    // With 10 frames p50 takes index ceil(5) - 1 = 4 and p99 index ceil(9.9) - 1 = 9, the worst. n
    // is at least 1 here, so the index stays in range.
    s.p50 = rank(0.5);
    s.p99 = rank(0.99);
    s.worst = sorted.back();
    return s;
}

std::string FrameStats::describe(const Summary& s) {
    return fmt::format("frame {:.3f} ms mean, {:.3f} p50, {:.3f} p99, {:.3f} worst ({} frames)", s.mean * 1e3,
                       s.p50 * 1e3, s.p99 * 1e3, s.worst * 1e3, s.frames);
}

uint64_t peakMemoryBytes() {
    rusage u{};
    if (getrusage(RUSAGE_SELF, &u) != 0) return 0;
    return uint64_t(u.ru_maxrss) * 1024;  // kilobytes on Linux
}

}  // namespace tv
