#pragma once
// A FontFace is SDL_ttf's font; only the interface's own sources look inside.
#include <SDL_ttf.h>

namespace tv {

struct FontFace;

inline TTF_Font* ttf(FontFace* f) {
    return reinterpret_cast<TTF_Font*>(f);
}
inline FontFace* fontFace(TTF_Font* f) {
    return reinterpret_cast<FontFace*>(f);
}

}  // namespace tv
