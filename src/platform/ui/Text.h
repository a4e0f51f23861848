#pragma once
// A text in the element's rectangle: TTF font by resource path, size in canvas units, style,
// alignment, colour, wrapping, UTF-8. Laid out and drawn at the size it has on screen, so it stays
// sharp at any window size; the drawn picture is kept until something that changes it changes.
#include "platform/render/RenderBackend.h"
#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"

#include <string>
#include <vector>

namespace tv {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

struct TextLine {
    size_t begin = 0, end = 0;  // bytes of the text
    int width = 0;              // pixels
};

struct TextLayout {
    FontFace* font = nullptr;
    int pixelSize = 0;
    int lineHeight = 0;
    std::vector<TextLine> lines;
    int width = 0, height = 0;  // of the block, pixels
};

class Text : public Graphic {
    TV_COMPONENT(Text, Graphic)

public:
    std::string text;
    std::string font = Fonts::kDefault;
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;

    void paint(UIPainter& painter, float groupAlpha) override;

    // The layout for the element's current screen size.
    const TextLayout& layout();
    // Where the block's top-left corner lands on screen (y up), for the current layout.
    Vec2 blockOrigin();
    // The caret's rectangle on screen before byte `index` of the text.
    Rect caretRect(size_t index);
    // The byte index nearest to a screen point.
    size_t indexAt(Vec2 screen);
    // The text drawn by the last paint (tests look at it).
    const std::string& drawnText() const { return drawn_; }

private:
    struct Key {
        std::string text, font;
        int size = 0;
        int style = 0;
        int wrapWidth = 0;
        int maxHeight = 0;
        float spacing = 1;
        friend bool operator==(const Key&, const Key&) = default;
    };
    Key currentKey() const;
    TextLayout build(const Key& key, int pixelSize) const;
    Vec2 alignmentFactors() const;

    Key layoutKey_;
    TextLayout layout_;
    bool hasLayout_ = false;
    TexturePtr texture_;
    uint64_t textureBackend_ = 0;
    Key textureKey_;
    std::string drawn_;
};

TV_ENUM_NAMES(TextAnchor, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
              "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight");
TV_ENUM_NAMES(HorizontalWrapMode, "Wrap", "Overflow");
TV_ENUM_NAMES(VerticalWrapMode, "Truncate", "Overflow");
TV_ENUM_NAMES(FontStyle, "Normal", "Bold", "Italic", "BoldAndItalic");

// Steps between UTF-8 characters.
size_t utf8Next(const std::string& s, size_t i);
size_t utf8Prev(const std::string& s, size_t i);
size_t utf8Length(const std::string& s);

}  // namespace tv
