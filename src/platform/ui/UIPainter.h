#pragma once
// Draws interface rectangles (screen units, y up) on a render backend (pixels, y down), keeping a
// stack of clip rectangles from masks.
#include "platform/render/RenderBackend.h"
#include "platform/ui/UITypes.h"

#include <vector>

namespace tv {

class UIPainter {
public:
    explicit UIPainter(RenderBackend& backend);

    RenderBackend& backend() { return backend_; }
    float screenHeight() const { return height_; }

    RectF toPixels(const Rect& r) const { return {r.x, height_ - r.yMax(), r.width, r.height}; }
    Vec2 toPixels(Vec2 p) const { return {p.x, height_ - p.y}; }

    // Clips drawing to `r` (screen units), or stops clipping with null.
    void setClip(const Rect* r);
    // The current clip, or nothing when drawing is not clipped.
    const Rect* clip() const { return clips_.empty() ? nullptr : &clips_.back(); }
    bool culled(const Rect& r) const;

    void fill(const Rect& r, Color c);

private:
    RenderBackend& backend_;
    float height_;
    std::vector<Rect> clips_;  // empty or the one current clip
};

}  // namespace tv
