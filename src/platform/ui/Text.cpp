/*
 * Breaks UTF-8 text into lines, places them in the rectangle and draws them as a single cached
 * texture. currentKey gathers the layout inputs in screen pixels, layout calls build again only
 * when that key differs, and paint renders the glyphs again only when the layout key or the
 * backend has changed. Lines are byte ranges into the text, so caretRect and indexAt can convert
 * between byte indexes and screen positions using the same layout and origin as the drawing.
 * Screen y grows upwards, so rows are counted down from the block's top.
 */
#include "platform/ui/Text.h"

#include "platform/ui/RectTransform.h"
#include "platform/ui/detail/FontFace.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>

namespace tv {

TV_REFLECT(Text) {
    r.field("text", &Text::text);
    r.field("font", &Text::font);
    r.field("fontSize", &Text::fontSize);
    r.field("fontStyle", &Text::fontStyle);
    r.field("alignment", &Text::alignment);
    r.field("horizontalOverflow", &Text::horizontalOverflow);
    r.field("verticalOverflow", &Text::verticalOverflow);
    r.field("lineSpacing", &Text::lineSpacing);
    r.field("resizeTextForBestFit", &Text::resizeTextForBestFit);
    r.field("resizeTextMinSize", &Text::resizeTextMinSize);
    r.field("resizeTextMaxSize", &Text::resizeTextMaxSize);
}

// Steps over one code point by skipping continuation bytes, which have the form 10xxxxxx. In "aé",
// which takes three bytes, index 1 leads to 3. At or past the end the result is the size.
size_t utf8Next(const std::string& s, size_t i) {
    if (i >= s.size()) return s.size();
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    return i;
}

// The mirror of utf8Next: backs up until the byte is not a continuation byte. An index past the
// end is first brought back to the size.
size_t utf8Prev(const std::string& s, size_t i) {
    if (i == 0) return 0;
    i = std::min(i, s.size()) - 1;
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
    return i;
}

// Every code point has exactly one byte that is not a continuation byte, so counting those counts
// code points.
size_t utf8Length(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

// Holds sizes but no position, so text that moves without being resized keeps its layout.
Text::Key Text::currentKey() const {
    const RectTransform& rt = rectTransform();
    const Rect r = rt.screenRect();
    const float scale = std::abs(rt.pixelScale().y);
    Key k;
    k.text = text;
    k.font = font;
    k.size = std::max(0, int(std::lround(float(fontSize) * scale)));
    k.style = int(fontStyle);
    // Zero means no wrapping, so a wrapped box is at least 1 wide; a collapsed one would otherwise
    // turn wrapping off.
    k.wrapWidth =
        horizontalOverflow == HorizontalWrapMode::Wrap ? std::max(1, int(std::floor(r.width + 0.5f))) : 0;
    k.maxHeight = verticalOverflow == VerticalWrapMode::Truncate || resizeTextForBestFit
                      ? std::max(0, int(std::floor(r.height + 0.5f)))
                      : 0;
    k.spacing = lineSpacing;
    if (resizeTextForBestFit) {
        // Best fit works between the two sizes, also in screen pixels.
        k.size = -std::max(1, int(std::lround(float(resizeTextMaxSize) * scale)));
        k.style |= int(std::lround(float(resizeTextMinSize) * scale)) << 8;
    }
    return k;
}

TextLayout Text::build(const Key& key, int pixelSize) const {
    TextLayout out;
    out.pixelSize = pixelSize;
    out.font = Fonts::get(key.font, pixelSize, FontStyle(key.style & 0xFF));
    if (!out.font) return out;
    // At least 1, because the truncation below divides by it.
    out.lineHeight = std::max(1, int(std::lround(float(TTF_FontLineSkip(ttf(out.font))) * key.spacing)));
    const std::string& s = key.text;
    size_t lineStart = 0;
    const auto push = [&](size_t b, size_t e) {
        const int w = Fonts::measure(out.font, std::string_view(s).substr(b, e - b));
        out.lines.push_back({b, e, w});
        out.width = std::max(out.width, w);
    };
    // The comparison includes the size itself, so empty text still gets one line and "a\n" gets a
    // second, empty one where the caret can stand.
    while (lineStart <= s.size()) {
        size_t nl = s.find('\n', lineStart);
        if (nl == std::string::npos) nl = s.size();
        // Wrap the paragraph [lineStart, nl) at spaces, or inside a word too long for a line.
        size_t b = lineStart;
        while (key.wrapWidth > 0 && b < nl &&
               Fonts::measure(out.font, std::string_view(s).substr(b, nl - b)) > key.wrapWidth) {
            size_t lastFit = b, lastSpace = std::string::npos;
            for (size_t i = b; i < nl; i = utf8Next(s, i)) {
                const size_t next = utf8Next(s, i);
                if (Fonts::measure(out.font, std::string_view(s).substr(b, next - b)) > key.wrapWidth) break;
                lastFit = next;
                if (s[i] == ' ') lastSpace = i;
            }
            // Cuts at the last space that fitted, else after the last code point that fitted, and
            // takes at least one code point so the loop advances in a very narrow box. If five
            // equal characters fit, "aaa bbb" is cut at 3. The spaces at the cut are then skipped
            // and belong to no line, giving [0, 3) and [4, 7).
            size_t cut = lastSpace != std::string::npos && lastSpace > b ? lastSpace
                                                                         : std::max(lastFit, utf8Next(s, b));
            push(b, cut);
            b = cut;
            while (b < nl && s[b] == ' ') ++b;
        }
        push(b, nl);
        if (nl >= s.size()) break;
        lineStart = nl + 1;
    }
    // Best fit is left whole here, because layout needs the full height to judge whether a size
    // fits. Otherwise a height of 50 with lines of 20 keeps two lines, and the width is taken
    // again from those that remain.
    if (key.maxHeight > 0 && !resizeTextForBestFit) {
        const size_t fit = size_t(std::max(0, key.maxHeight / out.lineHeight));
        // Truncation keeps whole lines; a single line taller than the box still shows.
        if (out.lines.size() > std::max<size_t>(fit, 1)) out.lines.resize(std::max<size_t>(fit, 1));
        out.width = 0;
        for (const TextLine& l : out.lines) out.width = std::max(out.width, l.width);
    }
    out.height = int(out.lines.size()) * out.lineHeight;
    return out;
}

const TextLayout& Text::layout() {
    const Key key = currentKey();
    if (hasLayout_ && key == layoutKey_) return layout_;
    if (key.size < 0) {
        const int maxSize = -key.size, minSize = std::max(1, key.style >> 8);
        // Tries sizes from the largest down, one pixel at a time, and keeps the first that fits;
        // if none does, the smallest stays. Width is checked as well, since a single glyph can be
        // wider than the wrap width.
        for (int s = maxSize; s >= minSize; --s) {
            layout_ = build(key, s);
            const bool fitsWidth = key.wrapWidth == 0 || layout_.width <= key.wrapWidth;
            if (layout_.height <= key.maxHeight && fitsWidth) break;
        }
    } else {
        layout_ = build(key, key.size);
    }
    layoutKey_ = key;
    hasLayout_ = true;
    return layout_;
}

Vec2 Text::alignmentFactors() const {
    // The nine alignments run row by row: three columns, three rows.
    const int a = int(alignment);
    const int column = a % 3, row = a / 3;
    return {float(column) * 0.5f, float(row) * 0.5f};  // x: 0 left … 1 right; y: 0 top … 1 bottom
}

Vec2 Text::blockOrigin() {
    const TextLayout& l = layout();
    const Rect r = rectTransform().screenRect();
    const Vec2 f = alignmentFactors();
    // The top left corner of the block, rounded to whole pixels. A block 40 wide centred in a box
    // 100 wide at x = 10 starts at 10 + 60 * 0.5 = 40.
    return {std::round(r.x + (r.width - float(l.width)) * f.x),
            std::round(r.yMax() - (r.height - float(l.height)) * f.y)};
}

Rect Text::caretRect(size_t index) {
    const TextLayout& l = layout();
    const Vec2 o = blockOrigin();
    const float ax = alignmentFactors().x;
    index = std::min(index, text.size());
    size_t line = 0;
    // Picks the last line that begins at or before the index. An index on a newline or on a space
    // skipped by wrapping falls between two lines and is clamped to the end of the earlier one.
    for (size_t i = 0; i < l.lines.size(); ++i) {
        if (index >= l.lines[i].begin) line = i;
    }
    if (l.lines.empty()) return {o.x, o.y - float(l.lineHeight), 0, float(l.lineHeight)};
    const TextLine& ln = l.lines[line];
    const size_t upto = std::clamp(index, ln.begin, ln.end);
    const float x = o.x + std::round(float(l.width - ln.width) * ax) +
                    float(Fonts::measure(l.font, std::string_view(text).substr(ln.begin, upto - ln.begin)));
    const float top = o.y - float(line) * float(l.lineHeight);
    return {x, top - float(l.lineHeight), 0, float(l.lineHeight)};
}

size_t Text::indexAt(Vec2 screen) {
    const TextLayout& l = layout();
    if (l.lines.empty()) return 0;
    const Vec2 o = blockOrigin();
    // With the top at 160 and lines of 20, y = 125 gives 35 / 20, which is row 1. Points above or
    // below the block go to the first or last line.
    const int line =
        std::clamp(int((o.y - screen.y) / float(std::max(1, l.lineHeight))), 0, int(l.lines.size()) - 1);
    const TextLine& ln = l.lines[size_t(line)];
    size_t best = ln.begin;
    float bestDist = 1e30f;
    for (size_t i = ln.begin;; i = utf8Next(text, i)) {
        const float d = std::abs(caretRect(i).x - screen.x);
        if (d < bestDist) bestDist = d, best = i;
        // Tested after measuring, so an empty line still yields its own index. On equal distances
        // the earlier index wins.
        if (i >= ln.end) break;
    }
    return best;
}

void Text::paint(UIPainter& painter, float groupAlpha) {
    // Cleared before the early returns, so the record stays empty whenever nothing is drawn.
    drawn_.clear();
    const Color c = drawColor(groupAlpha);
    const Rect r = rectTransform().screenRect();
    if (c.a <= 0 || text.empty()) return;
    // Has to come before the texture check, because it brings layoutKey_ up to date.
    const TextLayout& l = layout();
    if (!l.font || l.lines.empty() || l.width <= 0) return;
    RenderBackend& backend = painter.backend();
    if (!texture_ || textureBackend_ != backend.id() || !(textureKey_ == layoutKey_)) {
        SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, l.width, l.height, 32, SDL_PIXELFORMAT_RGBA32);
        if (!block) return;
        SDL_FillRect(block, nullptr, 0);
        const float ax = alignmentFactors().x;
        for (size_t i = 0; i < l.lines.size(); ++i) {
            const TextLine& ln = l.lines[i];
            // An empty line has nothing to render but keeps its row, since the row comes from i.
            if (ln.end <= ln.begin) continue;
            const std::string part = text.substr(ln.begin, ln.end - ln.begin);
            // Glyphs are rendered white and coloured by the quad's tint, so a colour fade does not
            // need a new texture.
            SDL_Surface* s = TTF_RenderUTF8_Blended(ttf(l.font), part.c_str(), SDL_Color{255, 255, 255, 255});
            if (!s) continue;
            // Copy, not blend: blending onto the transparent block would darken the glyphs' edges.
            SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
            SDL_Rect dst{int(std::lround(float(l.width - ln.width) * ax)), int(i) * l.lineHeight, s->w, s->h};
            SDL_BlitSurface(s, nullptr, block, &dst);
            SDL_FreeSurface(s);
        }
        // The view points into the block's pixels, so the block is freed only after the texture
        // has been made.
        texture_ = backend.createTexture(PixelView{block->w, block->h, block->pitch, block->pixels});
        SDL_FreeSurface(block);
        textureBackend_ = backend.id();
        textureKey_ = layoutKey_;
    }
    if (!texture_) return;
    const Vec2 o = blockOrigin();
    // The rectangle starts at its lower edge, hence the height is taken off the top.
    const Rect dest{o.x, o.y - float(l.height), float(l.width), float(l.height)};
    if (painter.culled(dest)) return;
    QuadDraw q;
    q.dest = painter.toPixels(dest);
    q.tint = c;
    backend.drawQuad(*texture_, q);
    // Records the lines as laid out, so wrap breaks appear as newlines and truncated lines are
    // missing.
    for (const TextLine& ln : l.lines)
        drawn_ += (drawn_.empty() ? "" : "\n") + text.substr(ln.begin, ln.end - ln.begin);
    (void)r;
}

}  // namespace tv
