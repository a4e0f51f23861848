#pragma once
// Shared by the fuzz targets: the input as text, logs kept quiet, the shipped assets as the root.
#include "platform/assets/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/Reflection.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tv::fuzz {

inline std::string_view text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Once per process: the shipped ProjectSettings (for tags and layers), so that inputs get past them.
inline void useShippedAssets() {
    static const bool done = [] {
        Assets::setRoot(TV_FUZZ_ASSETS_DIR);
        log::setMinimumLevel(log::Level::Error);
        if (auto file = Assets::resolve("ProjectSettings", {".json"}))
            ProjectSettings::load(Assets::readJson(*file), file->string());
        return true;
    }();
    (void)done;
}

}  // namespace tv::fuzz
