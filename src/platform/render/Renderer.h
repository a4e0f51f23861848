#pragma once
// What the render system draws: anything with a draw order that can put quads on the output.
// Drawing sorts by sortingOrder, then by depth (larger z is farther and drawn first), then by
// creation order.
#include "platform/core/Component.h"
#include "platform/core/Types.h"
#include "platform/render/RenderBackend.h"

namespace tv {

class Camera;

// The view being drawn: world units to output pixels (origin top-left, y down).
struct DrawContext {
    RenderBackend& backend;
    Vec2 cameraPosition;
    float pixelsPerUnit;      // output pixels per world unit
    Vec2 outputSize;          // of the view, which may be a band of the output (a letterboxed camera)
    size_t quads = 0;         // quads drawn so far
    Vec2 outputOrigin{0, 0};  // the view's top-left corner in output pixels

    Vec2 toPixels(Vec2 world) const {
        return {outputOrigin.x + (world.x - cameraPosition.x) * pixelsPerUnit + outputSize.x * 0.5f,
                outputOrigin.y + outputSize.y * 0.5f - (world.y - cameraPosition.y) * pixelsPerUnit};
    }
    // False when a circle of `radius` world units around `world` misses the view entirely.
    bool visible(Vec2 world, float radius) const {
        const Vec2 p = toPixels(world) - outputOrigin;
        const float r = radius * pixelsPerUnit;
        return p.x + r >= 0 && p.y + r >= 0 && p.x - r <= outputSize.x && p.y - r <= outputSize.y;
    }
};

class RenderSystem;

// A renderer joins its world's draw list while it is enabled on an active object, so drawing
// never searches the objects; a subclass that reacts to OnEnable or OnDisable calls these too.
class Renderer : public Behaviour {
    TV_COMPONENT(Renderer, Behaviour)

public:
    int sortingOrder = 0;

    virtual void render(DrawContext& ctx) = 0;
    virtual Bounds bounds() const = 0;

    void OnEnable() override;
    void OnDisable() override;
    ~Renderer() override;

private:
    friend class RenderSystem;
    RenderSystem* list_ = nullptr;  // the draw list it is in
    size_t slot_ = 0;               // its place there
};

}  // namespace tv
