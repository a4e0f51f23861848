#pragma once
// TrueType fonts by resource path ("Fonts/Interface"), opened once per pixel size and style.
// A missing font falls back to DejaVu Sans from the system's fonts (said once in the log).
#include <string>
#include <string_view>

typedef struct _TTF_Font TTF_Font;

namespace tv {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

class Fonts {
public:
    static constexpr const char* kDefault = "Fonts/Interface";
    // Null only when no font at all can be opened.
    static TTF_Font* get(std::string_view resourcePath, int pixelSize, FontStyle style);
    // Width in pixels of `utf8` in `font`.
    static int measure(TTF_Font* font, std::string_view utf8);
    static void clear();
};

}  // namespace tv
