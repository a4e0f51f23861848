#pragma once
// Rasterised pictures kept on disk between runs, so a launch does not rasterise again what the
// last one did (the menu's backdrop, a detailed flag). Off until a folder is set.
//
// A file is named after its key: the hash of the source file's bytes, the size asked for and the
// rasteriser's version, so an edited picture, another size or another rasteriser never meets an
// old file. Each file carries the full key and a checksum of its pixels; a file that is short,
// damaged or of another key is ignored, and the next store writes it afresh. Files are written
// to a temporary name and renamed, so a run stopped halfway leaves no half-written picture. The
// folder is kept under a budget by removing the least recently written files.
#include "platform/render/RenderBackend.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>

namespace tv {

struct RasterKey {
    uint64_t hash = 0;
    friend bool operator==(const RasterKey&, const RasterKey&) = default;
};

class RasterCache {
public:
    // The folder of the cached pictures (created when first written); empty turns the cache off.
    static void setDirectory(const std::filesystem::path& dir);
    static std::filesystem::path directory();
    static bool enabled();
    // The game's cache folder for pictures: $XDG_CACHE_HOME/tarvek-front/rasters, else
    // ~/.cache/tarvek-front/rasters; empty when neither variable is set.
    static std::filesystem::path defaultDirectory();
    // Bytes the folder may hold; past it the oldest files go.
    static void setBudget(size_t bytes);
    static constexpr size_t kDefaultBudget = size_t(64) << 20;
    // Pictures quicker than this to rasterise are not worth a file (milliseconds).
    static void setMinimumCost(double milliseconds);
    static double minimumCost();

    static RasterKey keyOf(std::string_view sourceBytes, int width, int height, std::string_view rasteriser);
    // The cached picture of `key`: `into(w, h)` gives a buffer of w×h×4 bytes (rows packed, RGBA)
    // or null to refuse that size. False when there is no good file for the key; the buffer may
    // have been written then, and must not be used.
    static bool load(RasterKey key, const std::function<uint8_t*(int w, int h)>& into);
    // Writes the picture for `key`, replacing any file there. Failures are logged once and
    // otherwise ignored: the cache only saves time.
    static void store(RasterKey key, const PixelView& rgba);
    // The file that holds `key`'s picture (tests).
    static std::filesystem::path fileOf(RasterKey key);
};

}  // namespace tv
