/*
 * Opens fonts through SDL_ttf on demand and keeps them in one shared store, keyed by resolved
 * file, pixel size and style. get returns the stored face or opens a new one, and measure works on
 * such a face. clear closes every stored font, so faces handed out before it must not be used
 * afterwards.
 */
#include "platform/ui/Font.h"

#include "platform/assets/Assets.h"
#include "platform/core/Log.h"
#include "platform/ui/detail/FontFace.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <tuple>

namespace tv {
namespace {

constexpr const char* kFallback = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct FontStore {
    std::map<std::tuple<std::string, int, int>, TTF_Font*> fonts;
    std::set<std::string> reported;
    ~FontStore() { clearAll(); }
    // Leaves reported alone, so problems already logged are not logged again after a clear.
    void clearAll() {
        for (auto& [_, f] : fonts) {
            if (f) TTF_CloseFont(f);
        }
        fonts.clear();
    }
};

FontStore& store() {
    static FontStore s;
    return s;
}

std::string fileFor(std::string_view resourcePath) {
    if (auto f = Assets::resolve(resourcePath, {".ttf", ".otf", ".woff2", ".woff"})) return f->string();
    if (store().reported.insert(std::string(resourcePath)).second) {
        log::warn("ui", "no font '{}'; using {}", resourcePath, kFallback);
    }
    return kFallback;
}

}  // namespace

FontFace* Fonts::get(std::string_view resourcePath, int pixelSize, FontStyle style) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        log::error("ui", "cannot start the font library: {}", TTF_GetError());
        return nullptr;
    }
    // Clamped before the key is built, so sizes 0 and 1 share one entry.
    pixelSize = std::clamp(pixelSize, 1, 512);
    const std::string file = fileFor(resourcePath.empty() ? kDefault : resourcePath);
    auto key = std::make_tuple(file, pixelSize, int(style));
    FontStore& s = store();
    if (auto it = s.fonts.find(key); it != s.fonts.end()) return fontFace(it->second);
    TTF_Font* f = TTF_OpenFont(file.c_str(), pixelSize);
    // Covers a file that was found but cannot be opened; the fallback is then stored under that
    // file's key.
    if (!f && file != kFallback) f = TTF_OpenFont(kFallback, pixelSize);
    if (!f) {
        if (s.reported.insert(file).second)
            log::error("ui", "cannot open the font {}: {}", file, TTF_GetError());
    } else {
        int flags = TTF_STYLE_NORMAL;
        if (style == FontStyle::Bold || style == FontStyle::BoldAndItalic) flags |= TTF_STYLE_BOLD;
        if (style == FontStyle::Italic || style == FontStyle::BoldAndItalic) flags |= TTF_STYLE_ITALIC;
        TTF_SetFontStyle(f, flags);
    }
    // Failures are stored too, as null, so the file is not tried again until clear.
    s.fonts.emplace(key, f);
    return fontFace(f);
}

int Fonts::measure(FontFace* font, std::string_view utf8) {
    if (!font || utf8.empty()) return 0;
    int w = 0, h = 0;
    // SDL_ttf needs a terminated string, which a string_view does not promise.
    const std::string s(utf8);
    TTF_SizeUTF8(ttf(font), s.c_str(), &w, &h);
    return w;
}

void Fonts::clear() {
    store().clearAll();
}

}  // namespace tv
