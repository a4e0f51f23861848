/*
 * Writes a backend's drawn pixels to a PNG: the public savePng reads them back as a surface, and
 * the file-local overload saves it.
 */
#include "platform/render/Screenshot.h"

#include "platform/core/Log.h"
#include "platform/render/detail/SdlRenderBackend.h"

#include <SDL.h>
#include <SDL_image.h>

namespace tv {
namespace {

bool savePng(SDL_Surface* surface, const std::filesystem::path& file) {
    if (!surface) return false;
    std::error_code ec;
    // The error code keeps this from throwing; if the folder is still missing, the save below
    // fails and logs it.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (IMG_SavePNG(surface, file.string().c_str()) != 0) {
        log::error("render", "cannot write '{}': {}", file.string(), IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace

bool savePng(RenderBackend& backend, const std::filesystem::path& file) {
    auto* sdl = dynamic_cast<SdlRenderBackend*>(&backend);
    if (!sdl) {
        log::error("render", "cannot write '{}': this backend keeps no pixels", file.string());
        return false;
    }
    SDL_Surface* pixels = sdl->readPixels();
    const bool ok = savePng(pixels, file);
    // The surface from readPixels is released here whether or not the save succeeded.
    if (pixels) SDL_FreeSurface(pixels);
    return ok;
}

}  // namespace tv
