#include "platform/ui/Image.h"

#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tv {
namespace {

constexpr float kPi = 3.14159265358979f;

// Where a ray from `c` at angle `a` (radians, y up) leaves the rectangle `r` (c lies inside or on it).
Vec2 rayExit(const Rect& r, Vec2 c, float a) {
    const Vec2 d{std::cos(a), std::sin(a)};
    float t = 1e30f;
    if (d.x > 1e-6f) t = std::min(t, (r.xMax() - c.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, (r.xMin() - c.x) / d.x);
    if (d.y > 1e-6f) t = std::min(t, (r.yMax() - c.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, (r.yMin() - c.y) / d.y);
    return c + d * std::max(0.0f, t);
}

}  // namespace

TV_REFLECT(Image) {
    Image::reflect(r);
}

void Image::reflect(Reflector<Image>& r) {
    r.field("sprite", &Image::sprite);
    r.field("imageType", &Image::type);  // "type" names the component in data
    r.field("fillMethod", &Image::fillMethod);
    r.field("fillOrigin", &Image::fillOrigin);
    r.field("fillClockwise", &Image::fillClockwise);
    r.field("fillAmount", &Image::fillAmount_);
    r.field("preserveAspect", &Image::preserveAspect);
}

void Image::setFillAmount(float f) {
    fillAmount_ = std::isnan(f) ? 0.0f : std::clamp(f, 0.0f, 1.0f);
}

void Image::paint(UIPainter& painter, float groupAlpha) {
    const Color c = drawColor(groupAlpha);
    const Rect r = rectTransform().screenRect();
    if (c.a <= 0 || painter.culled(r)) return;
    switch (type) {
        case Type::Filled:
            paintFilled(painter, r, c);
            break;
        case Type::Sliced:
            paintSliced(painter, r, c);
            break;
        default:
            paintSimple(painter, r, c);
            break;
    }
}

void Image::paintSimple(UIPainter& painter, const Rect& rect, Color c) {
    if (!sprite) {
        painter.fill(rect, c);
        return;
    }
    Rect r = rect;
    if (preserveAspect && sprite->size.x > 0 && sprite->size.y > 0) {
        const float k = std::min(r.width / sprite->size.x, r.height / sprite->size.y);
        const Vec2 s = sprite->size * k;
        r = {r.x + (r.width - s.x) * 0.5f, r.y + (r.height - s.y) * 0.5f, s.x, s.y};
    }
    const float scale =
        sprite->size.x > 0 ? std::max(r.width / sprite->size.x, r.height / sprite->size.y) : 1;
    TexturePtr tex = sprite->texture(painter.backend(), scale);
    if (!tex) return;
    QuadDraw q;
    q.dest = painter.toPixels(r);
    q.tint = c;
    painter.backend().drawQuad(*tex, q);
}

void Image::paintSliced(UIPainter& painter, const Rect& r, Color c) {
    if (!sprite || sprite->border == glm::vec4(0) || sprite->size.x <= 0) {
        paintSimple(painter, r, c);
        return;
    }
    // The border keeps its size in canvas units (nominal pixels at 100 per unit), shrunk when the
    // rectangle is smaller than the two borders together.
    const Vec2 unit = rectTransform().pixelScale() * (100.0f / sprite->pixelsPerUnit);
    float l = sprite->border.x * std::abs(unit.x), b = sprite->border.y * std::abs(unit.y);
    float rt = sprite->border.z * std::abs(unit.x), t = sprite->border.w * std::abs(unit.y);
    if (l + rt > r.width && l + rt > 0) {
        const float k = r.width / (l + rt);
        l *= k, rt *= k;
    }
    if (b + t > r.height && b + t > 0) {
        const float k = r.height / (b + t);
        b *= k, t *= k;
    }
    // Only the border cells keep their texels' size; the middle ones stretch. So the picture is
    // rasterised at the borders' scale, not the rectangle's: a panel filling the screen would
    // otherwise cost a full-screen raster for 96 pixels' worth of art.
    float scale = 1.0f;
    const float drawn[4] = {l, b, rt, t};
    for (int i = 0; i < 4; ++i) {
        if (sprite->border[i] > 0) scale = std::max(scale, drawn[i] / sprite->border[i]);
    }
    TexturePtr tex = sprite->texture(painter.backend(), scale);
    if (!tex) return;
    const float tx = float(tex->width()) / sprite->size.x, ty = float(tex->height()) / sprite->size.y;
    // Columns and rows in screen units (x left to right, y bottom to top) and in texels (y down).
    // The edges go to whole pixels: the software renderer cuts each cell to whole pixels on its
    // own, and two neighbours rounded apart leave a line of background between them.
    float xs[4] = {r.xMin(), r.xMin() + l, r.xMax() - rt, r.xMax()};
    float ys[4] = {r.yMin(), r.yMin() + b, r.yMax() - t, r.yMax()};
    for (int i = 0; i < 4; ++i) {
        xs[i] = std::round(xs[i]);
        ys[i] = std::round(ys[i]);
    }
    const int u[4] = {0, int(std::lround(sprite->border.x * tx)),
                      tex->width() - int(std::lround(sprite->border.z * tx)), tex->width()};
    const int v[4] = {tex->height(), tex->height() - int(std::lround(sprite->border.y * ty)),
                      int(std::lround(sprite->border.w * ty)), 0};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            const Rect cell{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            const RectI src{u[i], v[j + 1], u[i + 1] - u[i], v[j] - v[j + 1]};
            if (cell.width <= 0 || cell.height <= 0 || src.w <= 0 || src.h <= 0) continue;
            QuadDraw q;
            q.dest = painter.toPixels(cell);
            q.src = src;
            q.tint = c;
            painter.backend().drawQuad(*tex, q);
        }
    }
}

Rect Image::filledRect(const Rect& r) const {
    const float f = fillAmount_;
    if (fillMethod == FillMethod::Horizontal) {
        const float w = r.width * f;
        return {fillOrigin == 1 ? r.xMax() - w : r.x, r.y, w, r.height};
    }
    const float h = r.height * f;
    return {r.x, fillOrigin == 1 ? r.yMax() - h : r.y, r.width, h};
}

void Image::paintFilled(UIPainter& painter, const Rect& r, Color c) {
    if (fillAmount_ <= 0) return;
    if (fillMethod != FillMethod::Horizontal && fillMethod != FillMethod::Vertical) {
        paintRadial(painter, r, c, fillAmount_);
        return;
    }
    const Rect part = filledRect(r);
    if (part.width <= 0 || part.height <= 0) return;
    if (!sprite) {
        painter.fill(part, c);
        return;
    }
    const float scale =
        sprite->size.x > 0 ? std::max(r.width / sprite->size.x, r.height / sprite->size.y) : 1;
    TexturePtr tex = sprite->texture(painter.backend(), scale);
    if (!tex) return;
    // The matching part of the texture (texel rows run top to bottom).
    const float fx0 = (part.x - r.x) / r.width, fx1 = (part.xMax() - r.x) / r.width;
    const float fy0 = (r.yMax() - part.yMax()) / r.height, fy1 = (r.yMax() - part.y) / r.height;
    const int x0 = int(std::lround(fx0 * tex->width())), x1 = int(std::lround(fx1 * tex->width()));
    const int y0 = int(std::lround(fy0 * tex->height())), y1 = int(std::lround(fy1 * tex->height()));
    if (x1 <= x0 || y1 <= y0) return;
    QuadDraw q;
    q.dest = painter.toPixels(part);
    q.src = RectI{x0, y0, x1 - x0, y1 - y0};
    q.tint = c;
    painter.backend().drawQuad(*tex, q);
}

void Image::paintRadial(UIPainter& painter, const Rect& r, Color c, float amount) {
    // The centre, the start direction and the full sweep of each radial method and origin.
    Vec2 centre = r.center();
    float start = 0, sweep = 2 * kPi;
    const int o = ((fillOrigin % 4) + 4) % 4;
    if (fillMethod == FillMethod::Radial360) {
        const float starts[4] = {-kPi / 2, 0, kPi / 2, kPi};
        start = starts[o];
    } else if (fillMethod == FillMethod::Radial180) {
        const Vec2 centres[4] = {{r.center().x, r.yMin()},
                                 {r.xMin(), r.center().y},
                                 {r.center().x, r.yMax()},
                                 {r.xMax(), r.center().y}};
        const float starts[4] = {kPi, kPi / 2, 0, -kPi / 2};
        centre = centres[o];
        start = starts[o];
        sweep = kPi;
    } else {
        const Vec2 corners[4] = {r.min(), {r.xMin(), r.yMax()}, r.max(), {r.xMax(), r.yMin()}};
        const float starts[4] = {kPi / 2, 0, -kPi / 2, kPi};
        centre = corners[o];
        start = starts[o];
        sweep = kPi / 2;
        if (!fillClockwise) start -= sweep;  // counter-clockwise grows from the corner's other edge
    }
    const float dir = fillClockwise ? -1.0f : 1.0f;
    const float end = start + dir * sweep * amount;
    // Sample the sweep, adding the corners it passes so the outline follows the rectangle exactly.
    std::vector<float> angles;
    const int steps = std::max(2, int(64 * amount));
    for (int i = 0; i <= steps; ++i) angles.push_back(start + (end - start) * float(i) / float(steps));
    const Vec2 corners[4] = {r.min(), {r.xMax(), r.yMin()}, r.max(), {r.xMin(), r.yMax()}};
    for (const Vec2& k : corners) {
        const Vec2 d = k - centre;
        if (glm::length(d) < 1e-4f) continue;
        float a = std::atan2(d.y, d.x);
        // Bring the corner's angle into the sweep's range, if it falls there.
        const float lo = std::min(start, end), hi = std::max(start, end);
        while (a < lo) a += 2 * kPi;
        while (a > hi) a -= 2 * kPi;
        if (a >= lo && a <= hi) angles.push_back(a);
    }
    std::sort(angles.begin(), angles.end());
    std::vector<Vertex> verts;
    std::vector<int> idx;
    TexturePtr tex;
    if (sprite && sprite->size.x > 0) {
        tex =
            sprite->texture(painter.backend(), std::max(r.width / sprite->size.x, r.height / sprite->size.y));
    }
    const auto vertexAt = [&](Vec2 p) {
        const Vec2 uv{(p.x - r.x) / r.width, (r.yMax() - p.y) / r.height};
        verts.push_back(Vertex{painter.toPixels(p), c, uv});
    };
    vertexAt(centre);
    for (float a : angles) vertexAt(rayExit(r, centre, a));
    for (int i = 1; i + 1 < int(verts.size()); ++i) {
        idx.push_back(0);
        idx.push_back(i);
        idx.push_back(i + 1);
    }
    if (!idx.empty()) painter.backend().drawGeometry(tex.get(), verts, idx);
}

}  // namespace tv
