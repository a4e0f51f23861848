// tv_rasterize_svg: one SVG drawn at a square size into a PNG, through the same SDL_image the game
// draws its art with (the browser build's app icons, tools/icons/make_web_icons.py).
//
//   tv_rasterize_svg <in.svg> <out.png> <size>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <in.svg> <out.png> <size>\n", argv[0]);
        return 2;
    }
    const int size = std::atoi(argv[3]);
    if (size < 16 || size > 4096) {
        std::fprintf(stderr, "%s: the size must be 16 to 4096 pixels, not '%s'\n", argv[0], argv[3]);
        return 2;
    }
    SDL_RWops* rw = SDL_RWFromFile(argv[1], "rb");
    if (!rw) {
        std::fprintf(stderr, "%s: cannot open '%s': %s\n", argv[0], argv[1], SDL_GetError());
        return 1;
    }
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, size, size);
    SDL_RWclose(rw);
    if (!s) {
        std::fprintf(stderr, "%s: cannot draw '%s': %s\n", argv[0], argv[1], IMG_GetError());
        return 1;
    }
    const int rc = IMG_SavePNG(s, argv[2]) == 0 ? 0 : 1;
    if (rc) std::fprintf(stderr, "%s: cannot write '%s': %s\n", argv[0], argv[2], IMG_GetError());
    SDL_FreeSurface(s);
    return rc;
}
