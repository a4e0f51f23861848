// tv_contact_sheet: draws every SVG and PNG under a folder into grid PNGs, one labelled
// cell per file, so that art can be reviewed at a glance. Needs no display: everything is
// drawn on plain surfaces.
//
//   tv_contact_sheet <folder> <output-prefix> [cell-size] [cells-per-sheet]
//
// Writes <output-prefix>_01.png, _02.png, ... and prints their names.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kLabelHeight = 18;
constexpr int kPadding = 4;
constexpr int kMaxColumns = 10;

// `cell` is the side of the picture area in pixels, without padding or label.
struct Options {
    fs::path folder;
    std::string prefix;
    int cell = 128;
    int perSheet = 80;
};

// Compares the extension in lower case, so "A.PNG" counts. The unsigned char parameter keeps
// tolower within its valid range for non-ASCII bytes.
bool isImage(const fs::path& p) {
    std::string ext = p.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".svg" || ext == ".png";
}

// Returns a surface the caller must free, or null. An SVG is drawn at the cell's size here, which
// keeps it sharp; a PNG keeps its own size and is scaled in writeSheets().
SDL_Surface* loadFitted(const fs::path& file, int size) {
    SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb");
    if (rw == nullptr) {
        return nullptr;
    }
    SDL_Surface* raw = nullptr;
    if (file.extension() == ".svg" || file.extension() == ".SVG") {
        raw = IMG_LoadSizedSVG_RW(rw, size, size);
        SDL_RWclose(rw);
    } else {
        // The 1 makes SDL_image close the stream itself, even on failure; the SVG call above does
        // not, hence its own close.
        raw = IMG_Load_RW(rw, 1);
    }
    if (raw == nullptr) {
        return nullptr;
    }
    // One 32-bit format with alpha for every picture, so the blending in writeSheets() treats
    // palette and RGB files alike.
    SDL_Surface* img = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    return img;
}

// A checkerboard shows which parts of a sprite are transparent.
void fillChecker(SDL_Surface* sheet, const SDL_Rect& r) {
    constexpr int kSquare = 8;
    for (int y = r.y; y < r.y + r.h; y += kSquare) {
        for (int x = r.x; x < r.x + r.w; x += kSquare) {
            // Squares alternate by the parity of column plus row: offset (8, 0) sums to 1 and is
            // light, (8, 8) sums to 2 and is dark.
            bool dark = ((x - r.x) / kSquare + (y - r.y) / kSquare) % 2 == 0;
            // Squares at the right and bottom edges are cut to fit: in a 20 pixel area the third
            // one starts at 16 and is 4 wide.
            SDL_Rect sq{x, y, std::min(kSquare, r.x + r.w - x), std::min(kSquare, r.y + r.h - y)};
            SDL_FillRect(sheet, &sq,
                         dark ? SDL_MapRGB(sheet->format, 0x70, 0x74, 0x78)
                              : SDL_MapRGB(sheet->format, 0x88, 0x8C, 0x90));
        }
    }
}

void drawLabel(SDL_Surface* sheet, TTF_Font* font, const std::string& text, const SDL_Rect& strip) {
    // Painted before the font check, so a cell without a name still has its strip.
    SDL_FillRect(sheet, &strip, SDL_MapRGB(sheet->format, 0x0F, 0x15, 0x19));
    if (font == nullptr || text.empty()) {
        return;
    }
    SDL_Surface* label = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{0xF4, 0xF1, 0xE8, 0xFF});
    if (label == nullptr) {
        return;
    }
    // Long names keep their end, which is the part that tells files apart.
    SDL_Rect src{std::max(0, label->w - strip.w + 4), 0, std::min(label->w, strip.w - 4), label->h};
    // With a 128 pixel strip, a 200 pixel name is copied from x 76 on, 124 wide, and starts 2
    // pixels in. A 60 pixel name is copied whole and centred, 34 pixels in.
    SDL_Rect dst{strip.x + 2 + (strip.w - 4 - src.w) / 2, strip.y + (strip.h - label->h) / 2, src.w, src.h};
    SDL_BlitSurface(label, &src, sheet, &dst);
    SDL_FreeSurface(label);
}

// Returns how many pictures could not be loaded plus how many sheets could not be written; neither
// stops the rest. Needs perSheet of at least 1, which main() checks.
int writeSheets(const Options& opt, const std::vector<fs::path>& files, TTF_Font* font) {
    const int cellW = opt.cell + 2 * kPadding;
    const int cellH = opt.cell + 2 * kPadding + kLabelHeight;
    int failures = 0;
    // Rounds up: 81 files at 80 per sheet make 2 sheets, 80 files make 1. No sheet is therefore
    // empty, and `cols` below is at least 1.
    const size_t sheets = (files.size() + opt.perSheet - 1) / opt.perSheet;
    for (size_t s = 0; s < sheets; ++s) {
        size_t first = s * opt.perSheet;
        size_t count = std::min<size_t>(opt.perSheet, files.size() - first);
        int cols = static_cast<int>(std::min<size_t>(count, kMaxColumns));
        // A short sheet shrinks to what it holds: 25 pictures take 10 columns and (25 + 9) / 10 =
        // 3 rows, while 4 pictures take 4 columns and 1 row.
        int rows = static_cast<int>((count + cols - 1) / cols);
        SDL_Surface* sheet =
            SDL_CreateRGBSurfaceWithFormat(0, cols * cellW, rows * cellH, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(sheet, nullptr, SDL_MapRGB(sheet->format, 0x1F, 0x2A, 0x33));
        for (size_t i = 0; i < count; ++i) {
            const fs::path& file = files[first + i];
            // Filled row by row: with 10 columns, picture 13 (counted from 0) goes to column 3 of
            // row 1.
            int cx = static_cast<int>(i % cols) * cellW;
            int cy = static_cast<int>(i / cols) * cellH;
            SDL_Rect area{cx + kPadding, cy + kPadding, opt.cell, opt.cell};
            fillChecker(sheet, area);
            // The subfolder stays in the label, so "ui/back.png" reads "ui/back" and differs from
            // a "back" elsewhere.
            std::string name = fs::relative(file, opt.folder).replace_extension().string();
            if (SDL_Surface* img = loadFitted(file, opt.cell)) {
                // PNGs come at their own size; scale them into the cell keeping their shape.
                double k = std::min(1.0, std::min(double(opt.cell) / img->w, double(opt.cell) / img->h));
                // A 256x64 picture in a 128 cell gets k = 0.5 and becomes 128x32, placed 48 pixels
                // down. The cap of 1.0 keeps small pictures from being enlarged, and the minimum
                // of 1 keeps very thin ones from vanishing.
                int w = std::max(1, int(img->w * k)), h = std::max(1, int(img->h * k));
                SDL_Rect dst{area.x + (opt.cell - w) / 2, area.y + (opt.cell - h) / 2, w, h};
                // Blending lets the checkerboard show through transparent pixels.
                SDL_SetSurfaceBlendMode(img, SDL_BLENDMODE_BLEND);
                SDL_BlitScaled(img, nullptr, sheet, &dst);
                SDL_FreeSurface(img);
            } else {
                std::fprintf(stderr, "cannot load %s: %s\n", file.string().c_str(), SDL_GetError());
                // The failed file keeps its cell, in red and with its label, so it is noticed on
                // the sheet too.
                SDL_FillRect(sheet, &area, SDL_MapRGB(sheet->format, 0xD9, 0x45, 0x3B));
                ++failures;
            }
            drawLabel(sheet, font, name,
                      SDL_Rect{cx + kPadding, cy + kPadding + opt.cell, opt.cell, kLabelHeight});
        }
        char suffix[32];
        // Numbers start at 1 and have at least two digits, so names sort in order up to 99 sheets.
        std::snprintf(suffix, sizeof suffix, "_%02zu.png", s + 1);
        std::string out = opt.prefix + suffix;
        if (IMG_SavePNG(sheet, out.c_str()) != 0) {
            std::fprintf(stderr, "cannot write %s: %s\n", out.c_str(), SDL_GetError());
            ++failures;
        } else {
            std::printf("%s (%zu images)\n", out.c_str(), count);
        }
        SDL_FreeSurface(sheet);
    }
    return failures;
}

}  // namespace

int main(int argc, char** argv) {
    // Exit codes: 2 for wrong arguments, 1 when something could not be read, drawn or written, 0
    // otherwise.
    if (argc < 3 || argc > 5) {
        std::fprintf(stderr, "usage: %s <folder> <output-prefix> [cell-size] [cells-per-sheet]\n", argv[0]);
        return 2;
    }
    Options opt;
    opt.folder = argv[1];
    opt.prefix = argv[2];
    if (argc > 3) {
        opt.cell = std::atoi(argv[3]);
    }
    if (argc > 4) {
        opt.perSheet = std::atoi(argv[4]);
    }
    // atoi gives 0 for text that is not a number, which both lower limits refuse. The limit on
    // perSheet also keeps writeSheets() from dividing by zero.
    if (opt.cell < 16 || opt.cell > 2048 || opt.perSheet < 1) {
        std::fprintf(stderr, "cell size must be 16..2048 and cells per sheet at least 1\n");
        return 2;
    }

    std::vector<fs::path> files;
    std::error_code ec;
    // The error code forms end the walk on a failure, which is reported below, instead of
    // throwing.
    for (auto it = fs::recursive_directory_iterator(opt.folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file() && isImage(it->path())) {
            files.push_back(it->path());
        }
    }
    if (ec) {
        std::fprintf(stderr, "cannot read %s: %s\n", opt.folder.string().c_str(), ec.message().c_str());
        return 1;
    }
    // Directory order is unspecified; sorting gives the same sheets on each run over the same
    // files.
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        std::fprintf(stderr, "no SVG or PNG files under %s\n", opt.folder.string().c_str());
        return 1;
    }

    if (TTF_Init() != 0) {
        std::fprintf(stderr, "TTF_Init: %s\n", TTF_GetError());
        return 1;
    }
    IMG_Init(IMG_INIT_PNG);
    const char* fontPath = std::getenv("TV_SHEET_FONT");
    std::string fallback = std::string(TV_ASSETS_DIR) + "/Fonts/Interface.ttf";
    // TV_SHEET_FONT takes the place of the shipped font. A null font is accepted further on, where
    // drawLabel() leaves the strips blank.
    TTF_Font* font = TTF_OpenFont(fontPath != nullptr ? fontPath : fallback.c_str(), 11);
    if (font == nullptr) {
        std::fprintf(stderr, "no label font (%s); drawing cells without names\n", TTF_GetError());
    }

    int failures = writeSheets(opt, files, font);

    if (font != nullptr) {
        // The font has to be closed before TTF_Quit() shuts the library down.
        TTF_CloseFont(font);
    }
    IMG_Quit();
    TTF_Quit();
    return failures == 0 ? 0 : 1;
}
