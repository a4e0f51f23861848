#pragma once
// Draws the world each frame: the main camera's background, then every enabled sprite renderer
// and particle system sorted by draw order, then depth (farther first, ties in creation order),
// then the overlays (the interface canvas) in their order.
//
// Without a backend (headless) nothing is drawn, so headless runs stay fast; screenshot mode
// gives it a software backend and calls render() once.
#include "platform/core/World.h"
#include "platform/render/RenderBackend.h"

#include <functional>
#include <memory>
#include <vector>

namespace tv {

class Camera;
class Renderer;

class RenderSystem : public System {
public:
    using Overlay = std::function<void(RenderBackend&)>;

    RenderSystem() = default;
    // Draws into `backend` every frame and presents it.
    explicit RenderSystem(std::unique_ptr<RenderBackend> backend) : backend_(std::move(backend)) {}

    void setBackend(std::unique_ptr<RenderBackend> backend) { backend_ = std::move(backend); }
    RenderBackend* backend() const { return backend_.get(); }
    // Draw (and present) in the frame's draw phase; off for screenshot runs, which draw once.
    void setDrawEveryFrame(bool on) { drawEveryFrame_ = on; }

    // Overlays draw after the world, lowest order first (ties in the order added). Returns an id
    // for removeOverlay.
    int addOverlay(int order, Overlay overlay);
    void removeOverlay(int id);

    // Draws the world and the overlays into `target` now, without presenting.
    void render(World& world, RenderBackend& target);

    void draw(World& world) override;

    // Sprite and particle quads drawn by the last render (tests and benchmarks look at it).
    size_t lastDrawCount() const { return lastDrawCount_; }
    // Renderers in the draw list: enabled ones on active objects.
    size_t rendererCount() const { return list_.size(); }

    // Called by renderers as they are enabled and disabled.
    void addRenderer(Renderer& r);
    void removeRenderer(Renderer& r);

private:
    // The draw order's key; creation breaks ties, so the order never depends on the list's own.
    struct Entry {
        int order;
        float z;
        uint64_t serial;   // the object's creation
        size_t component;  // its place among the object's components
        Renderer* renderer;
    };
    void seed(World& world);
    std::vector<Entry> list_;
    std::vector<Renderer*> drawing_;  // this frame's, in order; a renderer gone meanwhile is null
    bool seeded_ = false;
    bool sorted_ = true;
    struct OverlayEntry {
        int id;
        int order;
        Overlay fn;
    };
    std::unique_ptr<RenderBackend> backend_;
    bool drawEveryFrame_ = true;
    std::vector<OverlayEntry> overlays_;
    int nextOverlay_ = 1;
    size_t lastDrawCount_ = 0;
};

}  // namespace tv
