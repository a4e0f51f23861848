/*
 * Checks how recorded frame times are summed up as mean, percentiles and worst, over the whole run
 * or its last frames. Times are recorded in seconds, while the tables are in milliseconds.
 */
#include "platform/core/FrameStats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace tv {
namespace {

TEST(FrameStats, SummaryTakesNearestRanksOfTheFrameTimes) {
    struct Case {
        std::vector<double> ms;
        size_t last;
        double mean, p50, p99, worst;
    };
    std::vector<double> hundred(100);
    for (int i = 0; i < 100; ++i) hundred[size_t(i)] = i + 1;
    std::vector<double> spike(1000, 1.0);
    spike[500] = 40;  // one hitch in a thousand is above the 99th percentile
    // The nearest rank is a recorded value, not one in between: for {1, 3}, p50 is rank 1 and p99
    // rank 2, so 1 and 3. The last 10 of the hundred are 91 to 100, with mean 95.5 and p50 the
    // fifth, 95. A last of 0 means the whole run.
    const Case cases[] = {
        {{4}, 0, 4, 4, 4, 4},
        {{1, 3}, 0, 2, 1, 3, 3},
        {hundred, 0, 50.5, 50, 99, 100},
        {hundred, 10, 95.5, 95, 100, 100},
        {spike, 0, 1.039, 1, 1, 40},
    };
    for (const Case& c : cases) {
        std::vector<double> shuffled = c.ms;
        // The fixed seed gives the same order in each run.
        std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
        // The last N are the last recorded, so only shuffle when the whole run is summarised.
        FrameStats s;
        for (double ms : c.last ? c.ms : shuffled) s.record(ms / 1000);
        const FrameStats::Summary sum = s.summary(c.last);
        SCOPED_TRACE(c.ms.size());
        EXPECT_EQ(sum.frames, c.last ? c.last : c.ms.size());
        EXPECT_NEAR(sum.mean * 1000, c.mean, 1e-3);
        EXPECT_NEAR(sum.p50 * 1000, c.p50, 1e-3);
        EXPECT_NEAR(sum.p99 * 1000, c.p99, 1e-3);
        EXPECT_NEAR(sum.worst * 1000, c.worst, 1e-3);
    }
}

TEST(FrameStats, NoFramesGiveZerosAndTheDescriptionNamesEveryFigure) {
    FrameStats s;
    EXPECT_EQ(s.summary().frames, 0u);
    EXPECT_EQ(s.summary().worst, 0);
    s.record(0.002);
    s.record(0.004);
    EXPECT_EQ(FrameStats::describe(s.summary()),
              "frame 3.000 ms mean, 2.000 p50, 4.000 p99, 4.000 worst (2 frames)");
    EXPECT_GT(peakMemoryBytes(), uint64_t(1) << 20) << "a running test holds more than a megabyte";
}

}  // namespace
}  // namespace tv
