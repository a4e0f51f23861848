// The game's binary in a window (SDL's offscreen driver) keeps the menu's large pictures in its
// cache folder between launches, draws the same first frame from them, and mends a damaged cache;
// headless runs and screenshots leave the disk alone.
#include "platform/render/RenderTestSupport.h"
#include "support/LocalServer.h"

#include <gtest/gtest.h>

#include <map>

namespace tv {
namespace {

namespace fs = std::filesystem;

std::map<std::string, uintmax_t> rasters(const fs::path& cache) {
    std::map<std::string, uintmax_t> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(cache / "tarvek-front" / "rasters", ec)) {
        out[e.path().filename().string()] = e.file_size();
    }
    return out;
}

// Share of pixels more than a few levels apart (real time passes between frames, so a fade may
// stand a level apart from one launch to the next).
double differing(SDL_Surface* a, SDL_Surface* b) {
    if (!a || !b || a->w != b->w || a->h != b->h) return 1;
    int off = 0;
    for (int y = 0; y < a->h; ++y) {
        for (int x = 0; x < a->w; ++x) off += !test::near(test::pixel(a, x, y), test::pixel(b, x, y), 6);
    }
    return double(off) / (a->w * a->h);
}

class LaunchCacheTest : public ::testing::Test {
protected:
    int run(const std::vector<std::string>& args, const fs::path& cache, bool window = false) {
        std::vector<std::string> all{"env", "SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy",
                                     "XDG_CACHE_HOME=" + cache.string()};
        // The graphics driver keeps a few allocations until exit, which the leak checker of a
        // sanitizer build would count as the game's and fail the run on.
        if (window) all.emplace_back("ASAN_OPTIONS=detect_leaks=0");
        all.insert(all.end(), {TV_TEST_BINARY, "--seed", "1", "--data-dir",
                               (dir.path() / ("data" + std::to_string(++runs))).string()});
        all.insert(all.end(), args.begin(), args.end());
        return test::runProgram(all, dir.path() / "out.txt");
    }
    SDL_Surface* launch(const std::string& name) {
        const fs::path shot = dir.path() / name;
        EXPECT_EQ(run({"--frames", "1", "--capture", shot.string()}, dir.path() / "cache", true), 0);
        return test::loadPng(shot);
    }
    test::TempDir dir;
    int runs = 0;
};

TEST_F(LaunchCacheTest, AWindowDrawsItsFirstFrameFromTheCacheAndMendsADamagedOne) {
    SDL_Surface* cold = launch("cold.png");
    ASSERT_TRUE(cold);
    const auto kept = rasters(dir.path() / "cache");
    ASSERT_FALSE(kept.empty()) << "the menu's backdrop at least is kept";
    std::map<std::string, fs::file_time_type> written;
    for (const auto& [name, size] : kept) {
        written[name] = fs::last_write_time(dir.path() / "cache" / "tarvek-front" / "rasters" / name);
    }

    // Only pictures slower than a threshold are kept, so a loaded machine may add one in a later
    // run; what was kept must stay as it was, and a damaged one is written afresh however quick.
    const auto holdsKept = [&](const std::string& why) {
        const auto now = rasters(dir.path() / "cache");
        for (const auto& [name, size] : kept) {
            const auto it = now.find(name);
            EXPECT_TRUE(it != now.end() && it->second == size) << name << " " << why;
        }
    };
    SDL_Surface* warm = launch("warm.png");
    EXPECT_LT(differing(cold, warm), 0.001);
    holdsKept("kept");
    for (const auto& [name, time] : written) {
        EXPECT_EQ(fs::last_write_time(dir.path() / "cache" / "tarvek-front" / "rasters" / name), time)
            << name << " read, not written again";
    }

    for (const auto& [name, size] : kept) {
        fs::resize_file(dir.path() / "cache" / "tarvek-front" / "rasters" / name, size / 2);
    }
    SDL_Surface* mended = launch("mended.png");
    EXPECT_LT(differing(cold, mended), 0.001) << "a damaged file is not drawn";
    holdsKept("written afresh after it was damaged");
    SDL_FreeSurface(cold);
    SDL_FreeSurface(warm);
    SDL_FreeSurface(mended);
}

TEST_F(LaunchCacheTest, HeadlessRunsAndScreenshotsLeaveTheDiskAlone) {
    const fs::path cache = dir.path() / "untouched";
    EXPECT_EQ(run({"--headless", "--frames", "2"}, cache), 0);
    EXPECT_EQ(run({"--screenshot", (dir.path() / "shot.png").string(), "--size", "320x180"}, cache), 0);
    EXPECT_TRUE(fs::exists(dir.path() / "shot.png"));
    EXPECT_FALSE(fs::exists(cache));
}

}  // namespace
}  // namespace tv
