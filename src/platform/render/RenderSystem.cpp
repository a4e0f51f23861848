#include "platform/render/RenderSystem.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

#include <algorithm>

namespace tv {

int RenderSystem::addOverlay(int order, Overlay overlay) {
    const int id = nextOverlay_++;
    OverlayEntry e{id, order, std::move(overlay)};
    auto at = std::upper_bound(overlays_.begin(), overlays_.end(), order,
                               [](int o, const OverlayEntry& x) { return o < x.order; });
    overlays_.insert(at, std::move(e));
    return id;
}

void RenderSystem::removeOverlay(int id) {
    std::erase_if(overlays_, [id](const OverlayEntry& e) { return e.id == id; });
}

void RenderSystem::render(World& world, RenderBackend& target) {
    const glm::ivec2 size = target.outputSize();
    Screen::setSize(size.x, size.y);
    target.clearClip();

    const Camera* camera = Camera::main();
    if (!camera) camera = world.FindObjectOfType<Camera>();
    // A letterboxed view leaves black bars; the view itself takes the camera's background.
    const RectI view = camera ? camera->pixelRect() : RectI{0, 0, size.x, size.y};
    const bool banded = view.w != size.x || view.h != size.y;
    target.clear(camera && !banded ? camera->backgroundColor : Color::black());
    // In output pixels, y down.
    const RectI band{view.x, size.y - view.y - view.h, view.w, view.h};
    if (camera && banded) {
        target.fillRect(RectF{float(band.x), float(band.y), float(band.w), float(band.h)},
                        camera->backgroundColor);
        target.setClip(band);
    }

    lastDrawCount_ = 0;
    if (camera) {
        struct Item {
            int order;
            float z;
            size_t index;
            Renderer* renderer;
        };
        std::vector<Item> items;
        size_t index = 0;
        for (Renderer* r : world.FindObjectsOfType<Renderer>()) {
            if (!r->enabled()) continue;
            items.push_back({r->sortingOrder, r->transform().position().z, index++, r});
        }
        std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
            if (a.order != b.order) return a.order < b.order;
            if (a.z != b.z) return a.z > b.z;  // farther first
            return a.index < b.index;
        });
        const Vec3 cam = camera->transform().position();
        DrawContext ctx{target, {cam.x, cam.y}, camera->pixelsPerUnit(), Vec2(band.w, band.h)};
        ctx.outputOrigin = Vec2(band.x, band.y);
        for (const Item& it : items) it.renderer->render(ctx);
        lastDrawCount_ = ctx.quads;
    }

    // Overlays may add or remove overlays while they draw; walk a copy.
    const auto overlays = overlays_;
    for (const OverlayEntry& e : overlays) {
        target.clearClip();
        e.fn(target);
    }
    target.clearClip();
}

void RenderSystem::draw(World& world) {
    if (!backend_ || !drawEveryFrame_) return;
    render(world, *backend_);
    backend_->present();
}

}  // namespace tv
