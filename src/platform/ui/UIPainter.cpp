/*
 * Turns screen rectangles into pixel calls on the backend, remembering the clip in force so that
 * setting the same one again costs no backend call and fills wholly outside it are dropped.
 */
#include "platform/ui/UIPainter.h"

#include <cmath>

namespace tv {

UIPainter::UIPainter(RenderBackend& backend) : backend_(backend), height_(float(backend.outputSize().y)) {}

void UIPainter::setClip(const Rect* r) {
    if (!r) {
        if (!clips_.empty()) backend_.clearClip();
        clips_.clear();
        return;
    }
    if (!clips_.empty() && clips_.back() == *r) return;
    clips_.assign(1, *r);
    const RectF p = toPixels(*r);
    // Edges round outwards so partly covered pixels stay drawable: x 10.4 with width 5 becomes 10
    // to 16.
    const int x0 = int(std::floor(p.x)), y0 = int(std::floor(p.y));
    const int x1 = int(std::ceil(p.x + p.w)), y1 = int(std::ceil(p.y + p.h));
    backend_.setClip(RectI{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
}

bool UIPainter::culled(const Rect& r) const {
    if (r.width <= 0 || r.height <= 0) return true;
    return !clips_.empty() && !clips_.back().Overlaps(r);
}

void UIPainter::fill(const Rect& r, Color c) {
    if (c.a <= 0 || culled(r)) return;
    backend_.fillRect(toPixels(r), c);
}

}  // namespace tv
