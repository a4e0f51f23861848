#pragma once
// Pictures of what was drawn, as PNG files.
#include "platform/render/RenderBackend.h"

#include <filesystem>

namespace tv {

// Saves what `backend` has drawn so far; false (and a log line) on failure.
bool savePng(RenderBackend& backend, const std::filesystem::path& file);

}  // namespace tv
