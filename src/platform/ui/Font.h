#pragma once
// TrueType fonts by resource path ("Fonts/Interface"), opened once per pixel size and style.
// A missing font falls back to DejaVu Sans from the system's fonts (said once in the log).
#include <string>
#include <string_view>

namespace tv {

// An open font at one pixel size and style: the font library's own object (detail/FontFace.h).
struct FontFace;

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

class Fonts {
public:
    static constexpr const char* kDefault = "Fonts/Interface";
    // Null only when no font at all can be opened.
    static FontFace* get(std::string_view resourcePath, int pixelSize, FontStyle style);
    // Width in pixels of `utf8` in `font`.
    static int measure(FontFace* font, std::string_view utf8);
    static void clear();
};

}  // namespace tv
