#include "platform/render/RasterCache.h"
#include "platform/core/Log.h"
#include "platform/render/RenderTestSupport.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace tv {
namespace {

using test::RenderAssets;
using test::TempDir;

// Points the cache at a fresh folder and keeps every picture, however quick; restores it after.
class CacheFolder {
public:
    CacheFolder() : cost_(RasterCache::minimumCost()) {
        RasterCache::setDirectory(dir_.path() / "rasters");
        RasterCache::setMinimumCost(0);
        RasterCache::setBudget(RasterCache::kDefaultBudget);
    }
    ~CacheFolder() {
        RasterCache::setDirectory({});
        RasterCache::setMinimumCost(cost_);
        RasterCache::setBudget(RasterCache::kDefaultBudget);
    }
    std::filesystem::path path() const { return dir_.path() / "rasters"; }

private:
    TempDir dir_;
    double cost_;
};

// A w×h picture whose every byte tells its place, with `pad` spare bytes at the end of each row.
std::vector<uint8_t> pattern(int w, int h, int pad, uint8_t seed = 0) {
    std::vector<uint8_t> px(size_t((w * 4 + pad) * h));
    for (size_t i = 0; i < px.size(); ++i) px[i] = uint8_t(i * 7 + seed);
    return px;
}

std::vector<uint8_t> loaded(RasterKey key, bool& hit, int& w, int& h) {
    std::vector<uint8_t> out;
    hit = RasterCache::load(key, [&](int lw, int lh) {
        w = lw, h = lh;
        out.assign(size_t(lw) * size_t(lh) * 4, 0);
        return out.data();
    });
    return out;
}

std::string readAll(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

void writeAll(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

TEST(RasterCache, APictureComesBackAsStoredRowsPacked) {
    CacheFolder folder;
    const int w = 5, h = 3, pad = 12;
    const auto px = pattern(w, h, pad);
    const RasterKey key = RasterCache::keyOf("<svg/>", w, h, "v1");
    RasterCache::store(key, PixelView{w, h, w * 4 + pad, px.data()});
    bool hit = false;
    int lw = 0, lh = 0;
    const auto back = loaded(key, hit, lw, lh);
    ASSERT_TRUE(hit);
    EXPECT_EQ(lw, w);
    EXPECT_EQ(lh, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w * 4; ++x) {
            ASSERT_EQ(back[size_t(y * w * 4 + x)], px[size_t(y * (w * 4 + pad) + x)]) << x << "," << y;
        }
    }
    EXPECT_FALSE(loaded(RasterCache::keyOf("<svg/>", w, h, "v2"), hit, lw, lh).size() && hit)
        << "another rasteriser's key finds nothing";
}

TEST(RasterCache, KeysFollowTheBytesTheSizeAndTheRasteriser) {
    const RasterKey base = RasterCache::keyOf("<svg a/>", 10, 20, "v1");
    EXPECT_EQ(base, RasterCache::keyOf("<svg a/>", 10, 20, "v1"));
    const RasterKey others[] = {
        RasterCache::keyOf("<svg b/>", 10, 20, "v1"), RasterCache::keyOf("<svg a/>", 11, 20, "v1"),
        RasterCache::keyOf("<svg a/>", 10, 21, "v1"), RasterCache::keyOf("<svg a/>", 20, 10, "v1"),
        RasterCache::keyOf("<svg a/>", 10, 20, "v2"), RasterCache::keyOf("<svg a/> ", 10, 20, "v1"),
    };
    for (const RasterKey& k : others) EXPECT_NE(k, base);
}

// Whatever happened to a file, a load never hands out a picture other than the one stored.
TEST(RasterCache, ADamagedFileIsIgnoredAndTheNextStoreWritesItAfresh) {
    CacheFolder folder;
    const int w = 4, h = 4;
    const auto px = pattern(w, h, 0);
    const RasterKey key = RasterCache::keyOf("<svg/>", w, h, "v1");
    const RasterKey otherKey = RasterCache::keyOf("<svg other/>", w, h, "v1");
    RasterCache::store(key, PixelView{w, h, w * 4, px.data()});
    RasterCache::store(otherKey, PixelView{w, h, w * 4, px.data()});
    const std::filesystem::path file = RasterCache::fileOf(key);
    const std::string good = readAll(file);
    ASSERT_EQ(good.size(), 32u + w * h * 4);

    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string flipped = good;
    flipped[40] = char(flipped[40] ^ 1);
    std::string magic = good;
    magic[0] = 'X';
    std::string huge = good;
    huge[16] = huge[17] = huge[18] = huge[19] = char(0xff);  // width 4 billion
    const Case cases[] = {
        {"empty", ""},
        {"header only", good.substr(0, 32)},
        {"cut short", good.substr(0, good.size() - 1)},
        {"longer", good + "x"},
        {"a pixel flipped", flipped},
        {"another format", magic},
        {"an absurd size", huge},
        {"another key's picture", readAll(RasterCache::fileOf(otherKey))},
    };
    for (const Case& c : cases) {
        writeAll(file, c.bytes);
        bool hit = true;
        int lw = 0, lh = 0;
        loaded(key, hit, lw, lh);
        EXPECT_FALSE(hit) << c.what;
        RasterCache::store(key, PixelView{w, h, w * 4, px.data()});
        EXPECT_EQ(readAll(file), good) << c.what << ": written afresh";
    }
    std::filesystem::remove(file);
    bool hit = true;
    int lw = 0, lh = 0;
    loaded(key, hit, lw, lh);
    EXPECT_FALSE(hit) << "no file";
}

TEST(RasterCache, TheFolderKeepsToItsBudgetDroppingTheOldestFirst) {
    CacheFolder folder;
    const int w = 16, h = 16;  // 1 KiB of pixels, 32 bytes of header
    const size_t fileBytes = 32 + w * h * 4;
    RasterCache::setBudget(3 * fileBytes);
    std::vector<RasterKey> keys;
    for (int i = 0; i < 5; ++i) {
        const auto px = pattern(w, h, 0, uint8_t(i));
        keys.push_back(RasterCache::keyOf("<svg/>", w, h, std::to_string(i)));
        RasterCache::store(keys.back(), PixelView{w, h, w * 4, px.data()});
        // File times must differ for "oldest" to mean something.
        std::filesystem::last_write_time(
            RasterCache::fileOf(keys.back()),
            std::filesystem::file_time_type::clock::now() + std::chrono::seconds(i));
    }
    size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder.path())) files += e.is_regular_file();
    EXPECT_EQ(files, 3u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(std::filesystem::exists(RasterCache::fileOf(keys[size_t(i)])), i >= 2) << i;
    }
    // A budget smaller than one picture still keeps the one just written.
    RasterCache::setBudget(1);
    const auto px = pattern(w, h, 0, 9);
    const RasterKey last = RasterCache::keyOf("<svg/>", w, h, "last");
    RasterCache::store(last, PixelView{w, h, w * 4, px.data()});
    EXPECT_TRUE(std::filesystem::exists(RasterCache::fileOf(last)));
}

TEST(RasterCache, AFolderThatCannotBeWrittenIsSaidOnceAndCostsNothingElse) {
    RenderAssets assets;
    TempDir dir;
    // A file where the folder should be: nothing can be made below it.
    dir.write("blocked", "not a folder");
    RasterCache::setDirectory(dir.path() / "blocked" / "rasters");
    RasterCache::setMinimumCost(0);
    log::Capture capture;
    for (const char* name : {"Test/red", "Test/blue"}) {
        const SpriteRef s = Sprites::load(name);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->pixels(1).width, 100) << name;
    }
    const auto lines = capture.lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const log::Line& l) { return l.message.starts_with("picture cache: "); }),
              1);
    RasterCache::setDirectory({});
    RasterCache::setMinimumCost(2);
}

// Through the sprites: a later run draws from the file, a damaged file is drawn afresh and mended,
// and an edited picture is drawn afresh.
TEST(RasterCache, SpritesAreDrawnFromTheCacheOnlyWhileItHoldsTheirOwnPicture) {
    RenderAssets assets;
    CacheFolder folder;
    const SpriteRef first = Sprites::load("Test/red");
    ASSERT_TRUE(first);
    EXPECT_EQ(test::pixel(first->pixels(1), 50, 50), (test::Rgba{255, 0, 0, 255}));
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(folder.path())) files.push_back(e.path());
    ASSERT_EQ(files.size(), 1u) << "the raster was kept";
    const std::filesystem::path file = files[0];
    const std::string good = readAll(file);

    // A later run draws the file: one pixel of it stored differently shows.
    RasterKey key;
    std::memcpy(&key.hash, good.data() + 8, 8);
    ASSERT_EQ(RasterCache::fileOf(key), file);
    std::vector<uint8_t> px(good.begin() + 32, good.end());
    px[1] = 77;  // pixel (0, 0): green 77
    RasterCache::store(key, PixelView{100, 100, 400, px.data()});
    Sprites::clear();
    EXPECT_EQ(test::pixel(Sprites::load("Test/red")->pixels(1), 0, 0), (test::Rgba{255, 77, 0, 255}));

    // The same change without its checksum is not trusted; the file is rasterised and mended, by
    // a raster quicker than the cache asks for too (a file that was written was worth it once).
    std::string damaged = good;
    damaged[32 + 1] = 77;
    writeAll(file, damaged);
    RasterCache::setMinimumCost(1e9);
    Sprites::clear();
    EXPECT_EQ(test::pixel(Sprites::load("Test/red")->pixels(1), 0, 0), (test::Rgba{255, 0, 0, 255}));
    EXPECT_EQ(readAll(file), good);
    RasterCache::setMinimumCost(0);

    // An edited picture keys another file; the old one is not drawn.
    assets.write("Test/red.svg", test::solidSvg(100, 100, "#00FF00"));
    Sprites::clear();
    EXPECT_EQ(test::pixel(Sprites::load("Test/red")->pixels(1), 50, 50), (test::Rgba{0, 255, 0, 255}));
    size_t count = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder.path())) count += e.is_regular_file();
    EXPECT_EQ(count, 2u);
}

}  // namespace
}  // namespace tv
