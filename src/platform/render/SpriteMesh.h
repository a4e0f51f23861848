#pragma once
// The part of a sprite's picture worth drawing: found once per rasterised picture and drawn
// instead of the whole quad by renderers that pay for every pixel they fill (OpenGL on a software
// rasteriser spends most of a frame on the see-through corners of clouds and smoke).
//
// Everything lies in 0..1 across the picture, as texture coordinates (y down), and covers every
// place where bilinear sampling reads a texel with alpha above 0, so nothing that shows is cut.
// An upright sprite draws a few rectangles, which the rasteriser fills on its fast path for
// screen-aligned rectangles; a turned one a convex outline of a few corners.
#include "platform/core/Types.h"
#include "platform/render/RenderBackend.h"

#include <vector>

namespace tv {

struct SpriteMesh {
    // Bands one above the other, without overlap.
    std::vector<RectF> rectangles;
    // Corners in order around.
    std::vector<Vec2> outline;

    // Nothing shows: every pixel is fully transparent.
    bool empty() const { return rectangles.empty(); }

    // At most this many bands of rectangles, and corners around the outline: more follow round
    // shapes closer but cost setting up, which the rasteriser does one by one on the calling
    // thread.
    static constexpr int kMaxBands = 4;
    static constexpr int kMaxCorners = 8;

    // The mesh of an RGBA32 picture.
    static SpriteMesh of(const PixelView& picture);
};

}  // namespace tv
