/*
 * Stores RGBA pictures as one file each, a fixed header followed by tightly packed pixels, and
 * hands them back only after the header, length and checksum agree. A caller builds a key with
 * keyOf and tries load; when that returns false it rasterises the picture itself and may pass the
 * result to store. Both find the file through fileOf, whose empty path while no folder is set
 * makes them do nothing. The settings live in one process-wide state behind a mutex, which is not
 * held while picture files are read, written or trimmed. The minimum cost is only kept here: store
 * does not apply it.
 */
#include "platform/render/RasterCache.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace tv {
namespace {

// Bumped whenever the file layout changes: old files then simply stop matching.
constexpr char kMagic[8] = {'T', 'V', 'R', 'A', 'S', 'T', '0', '1'};
// Checked by both load and store, so a picture's pixels take at most 16384 × 16384 × 4 bytes,
// which is 1 GiB.
constexpr int kMaxSide = 16384;

struct Header {
    char magic[8];
    uint64_t key;
    uint32_t width;
    uint32_t height;
    uint64_t checksum;
};
// 8 + 8 + 4 + 4 + 8 = 32 leaves no padding, so the struct goes to disk and back as raw bytes, in
// the machine's own byte order.
static_assert(sizeof(Header) == 32);

struct State {
    std::mutex mutex;
    std::filesystem::path dir;
    size_t budget = RasterCache::kDefaultBudget;
    double minimumCost = 2.0;
    // Set by the first failure and cleared by setDirectory, so each newly set folder can warn
    // once.
    bool warned = false;
};

State& state() {
    static State s;
    return s;
}

constexpr uint64_t kFnvOffset = 0xcbf29ce484222325ull;
constexpr uint64_t kFnvPrime = 0x100000001b3ull;

// FNV-1a, one byte a step. The result can be passed back in as `h`, which is how keyOf chains
// several fields into one hash.
uint64_t fnv(uint64_t h, const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * kFnvPrime;
    return h;
}

// Eight bytes a step: a full-screen picture is several megabytes and is checked on every load.
uint64_t checksum(const uint8_t* data, size_t n) {
    // The length is part of the seed, so data of different lengths starts from different states.
    uint64_t h = kFnvOffset ^ n;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        std::memcpy(&w, data + i, 8);
        h = (h ^ w) * 0x9E3779B97F4A7C15ull;
        // Multiplication carries changes only towards the high bits; the shift folds them back
        // into the low ones.
        h ^= h >> 29;
    }
    // Takes the bytes left after the last whole word: for 20 bytes, two words and then 4 single
    // bytes.
    return fnv(h, data + i, n - i);
}

// Takes the state's mutex, which is not recursive, so it must not be called with that lock held.
void warnOnce(const std::string& what) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (s.warned) return;
    s.warned = true;
    log::warn("render", "picture cache: {}; pictures are rasterised instead", what);
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Removes the oldest files until the folder fits the budget, keeping `keep`.
void trim(const std::filesystem::path& dir, size_t budget, const std::filesystem::path& keep) {
    struct Entry {
        std::filesystem::path path;
        std::filesystem::file_time_type time;
        uintmax_t size;
    };
    std::vector<Entry> files;
    uintmax_t total = 0;
    std::error_code ec;
    // With `ec` given, a folder that cannot be opened yields no entries instead of throwing.
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
        if (!e.is_regular_file(ec)) continue;
        const uintmax_t size = e.file_size(ec);
        // A file that vanished or cannot be examined is left out of both the list and the total.
        if (ec) continue;
        const auto time = e.last_write_time(ec);
        if (ec) continue;
        files.push_back({e.path(), time, size});
        total += size;
    }
    if (total <= budget) return;
    std::sort(files.begin(), files.end(), [](const Entry& a, const Entry& b) { return a.time < b.time; });
    for (const Entry& f : files) {
        if (total <= budget) break;
        // The picture just written stays even when it alone exceeds the budget.
        if (f.path == keep) continue;
        // Only a removal that succeeded lowers the total. With a budget of 64 and files of 30, 20
        // and 20, oldest first, removing the 30 leaves 40 and the loop ends.
        if (std::filesystem::remove(f.path, ec)) total -= f.size;
    }
}

}  // namespace

void RasterCache::setDirectory(const std::filesystem::path& dir) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.dir = dir;
    s.warned = false;
}

std::filesystem::path RasterCache::directory() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.dir;
}

bool RasterCache::enabled() {
    return !directory().empty();
}

std::filesystem::path RasterCache::defaultDirectory() {
    // A variable that is set but empty counts as unset.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "tarvek-front" / "rasters";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".cache" / "tarvek-front" / "rasters";
    return {};
}

void RasterCache::setBudget(size_t bytes) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.budget = bytes;
}

void RasterCache::setMinimumCost(double milliseconds) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.minimumCost = milliseconds;
}

double RasterCache::minimumCost() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.minimumCost;
}

RasterKey RasterCache::keyOf(std::string_view sourceBytes, int width, int height,
                             std::string_view rasteriser) {
    uint64_t h = fnv(kFnvOffset, kMagic, sizeof kMagic);
    const uint64_t n = sourceBytes.size();
    // Hashing the length first fixes where the source bytes end and the size begins.
    h = fnv(h, &n, sizeof n);
    h = fnv(h, sourceBytes.data(), sourceBytes.size());
    h = fnv(h, &width, sizeof width);
    h = fnv(h, &height, sizeof height);
    h = fnv(h, rasteriser.data(), rasteriser.size());
    return {h};
}

std::filesystem::path RasterCache::fileOf(RasterKey key) {
    const std::filesystem::path dir = directory();
    if (dir.empty()) return {};
    char name[32];
    // Sixteen hex digits, zero-padded, and the seven characters of the suffix make 23, within the
    // buffer.
    std::snprintf(name, sizeof name, "%016llx.raster", static_cast<unsigned long long>(key.hash));
    return dir / name;
}

bool RasterCache::load(RasterKey key, const std::function<uint8_t*(int w, int h)>& into) {
    const std::filesystem::path file = fileOf(key);
    if (file.empty()) return false;
    File f(std::fopen(file.c_str(), "rb"));
    if (!f) return false;
    Header h{};
    if (std::fread(&h, sizeof h, 1, f.get()) != 1) return false;
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.key != key.hash) return false;
    if (h.width < 1 || h.height < 1 || h.width > kMaxSide || h.height > kMaxSide) return false;
    const size_t bytes = size_t(h.width) * h.height * 4;
    uint8_t* out = into(int(h.width), int(h.height));
    if (!out) return false;
    if (std::fread(out, 1, bytes, f.get()) != bytes) return false;
    // Nothing may follow: a longer file is not the one written.
    if (std::fgetc(f.get()) != EOF) return false;
    return checksum(out, bytes) == h.checksum;
}

void RasterCache::store(RasterKey key, const PixelView& rgba) {
    const std::filesystem::path file = fileOf(key);
    if (file.empty() || !rgba || rgba.width < 1 || rgba.height < 1 || rgba.width > kMaxSide ||
        rgba.height > kMaxSide)
        return;
    const size_t row = size_t(rgba.width) * 4;
    // Rows are copied without the gaps that `pitch` may leave, since load reads, and checksums,
    // width × 4 bytes a row.
    std::vector<uint8_t> packed(row * size_t(rgba.height));
    for (int y = 0; y < rgba.height; ++y) {
        std::memcpy(packed.data() + row * size_t(y),
                    static_cast<const uint8_t*>(rgba.data) + ptrdiff_t(y) * rgba.pitch, row);
    }
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.key = key.hash;
    h.width = uint32_t(rgba.width);
    h.height = uint32_t(rgba.height);
    h.checksum = checksum(packed.data(), packed.size());

    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
        warnOnce(fmt::format("cannot make '{}' ({})", file.parent_path().string(), ec.message()));
        return;
    }
    // A name of this process's own: two games launched at once never write one file together.
    std::filesystem::path temp = file;
    temp += fmt::format(".{}.tmp", ::getpid());
    {
        File f(std::fopen(temp.c_str(), "wb"));
        // The flush brings a failure to write buffered data to light here, before the rename; the
        // closer ignores what fclose returns.
        const bool ok = f && std::fwrite(&h, sizeof h, 1, f.get()) == 1 &&
                        std::fwrite(packed.data(), 1, packed.size(), f.get()) == packed.size() &&
                        std::fflush(f.get()) == 0;
        if (!ok) {
            f.reset();
            std::filesystem::remove(temp, ec);
            warnOnce(fmt::format("cannot write '{}'", temp.string()));
            return;
        }
    }
    // The temporary file is closed by now and lies in the same folder, so the rename replaces an
    // older picture in one step.
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        warnOnce(fmt::format("cannot write '{}'", file.string()));
        return;
    }
    size_t budget;
    {
        State& s = state();
        std::lock_guard lock(s.mutex);
        // Copied under the lock so that trim can run without it.
        budget = s.budget;
    }
    trim(file.parent_path(), budget, file);
}

}  // namespace tv
