/*
 * Keeps a lasting list of enabled renderers, draws it through the main camera and then runs the
 * overlay callbacks on top. Renderers join and leave through OnEnable, OnDisable and their
 * destructor, and each remembers its list and slot, so leaving needs no search of the list. A
 * render refreshes the sort keys, sorts only if the order was disturbed, and walks a separate
 * snapshot so that drawing may change the list.
 */
#include "platform/render/RenderSystem.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

#include <algorithm>

namespace tv {

int RenderSystem::addOverlay(int order, Overlay overlay) {
    const int id = nextOverlay_++;
    OverlayEntry e{id, order, std::move(overlay)};
    // upper_bound finds the place after equal orders: adding 5 to orders 0, 5, 9 inserts at index
    // 2, behind the earlier 5.
    auto at = std::upper_bound(overlays_.begin(), overlays_.end(), order,
                               [](int o, const OverlayEntry& x) { return o < x.order; });
    overlays_.insert(at, std::move(e));
    return id;
}

void RenderSystem::removeOverlay(int id) {
    std::erase_if(overlays_, [id](const OverlayEntry& e) { return e.id == id; });
}

void RenderSystem::render(World& world, RenderBackend& target) {
    // Advances the pass number by which the picture cache spares pictures used in this pass or the
    // last, so it must precede the drawing.
    Sprites::beginPass();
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
    // The band is the view flipped to y down: with an output 1080 high, a view at y 0 and 900 high
    // starts at 180. The clip keeps sprites off the bars.
    if (camera && banded) {
        target.fillRect(RectF{float(band.x), float(band.y), float(band.w), float(band.h)},
                        camera->backgroundColor);
        target.setClip(band);
    }

    lastDrawCount_ = 0;
    if (camera) {
        if (!seeded_) seed(world);
        // Orders and depths seldom change between frames: the list stays sorted and is only
        // checked, unless something moved in depth or changed its order.
        for (Entry& e : list_) {
            const int order = e.renderer->sortingOrder;
            const float z = e.renderer->transform().position().z;
            if (order != e.order || z != e.z) {
                e.order = order;
                e.z = z;
                sorted_ = false;
            }
        }
        if (!sorted_) {
            std::sort(list_.begin(), list_.end(), [](const Entry& a, const Entry& b) {
                if (a.order != b.order) return a.order < b.order;
                if (a.z != b.z) return a.z > b.z;  // farther first
                if (a.serial != b.serial) return a.serial < b.serial;
                return a.component < b.component;
            });
            // removeRenderer finds an entry by its slot, so every slot must follow the sort.
            for (size_t i = 0; i < list_.size(); ++i) list_[i].renderer->slot_ = i;
            sorted_ = true;
        }
        const Vec3 cam = camera->transform().position();
        DrawContext ctx{target, {cam.x, cam.y}, camera->pixelsPerUnit(), Vec2(band.w, band.h)};
        ctx.outputOrigin = Vec2(band.x, band.y);
        // Drawing may enable or disable renderers (a particle burst ending); those wait a frame.
        drawing_.assign(list_.size(), nullptr);
        for (size_t i = 0; i < list_.size(); ++i) drawing_[i] = list_[i].renderer;
        // removeRenderer nulls entries here while the loop runs, so a renderer destroyed by an
        // earlier one's drawing is skipped, not dereferenced.
        for (Renderer* r : drawing_) {
            if (!r || !r->enabled() || r->gameObject().destroying() || !r->gameObject().activeInHierarchy())
                continue;
            r->render(ctx);
        }
        lastDrawCount_ = ctx.quads;
    }

    // Overlays may add or remove overlays while they draw; walk a copy.
    const auto overlays = overlays_;
    // An overlay removed during this walk still runs this time, and one added waits for the next
    // render. Clearing the clip first stops one overlay's clip from reaching the next.
    for (const OverlayEntry& e : overlays) {
        target.clearClip();
        e.fn(target);
    }
    target.clearClip();
}

void RenderSystem::addRenderer(Renderer& r) {
    // Makes a second call harmless, as when seed() meets a renderer that OnEnable already added.
    if (r.list_) return;
    GameObject& go = r.gameObject();
    size_t component = 0;
    for (size_t i = 0; i < go.components().size(); ++i) {
        if (go.components()[i].get() == &r) component = i;
    }
    r.list_ = this;
    r.slot_ = list_.size();
    list_.push_back({r.sortingOrder, r.transform().position().z, go.serial(), component, &r});
    sorted_ = false;
}

void RenderSystem::removeRenderer(Renderer& r) {
    if (r.list_ != this) return;
    const size_t at = r.slot_;
    r.list_ = nullptr;
    if (at >= list_.size() || list_[at].renderer != &r) return;
    for (Renderer*& d : drawing_) {
        if (d == &r) d = nullptr;
    }
    // The last entry fills the gap, so nothing else shifts: removing slot 1 of 4 moves slot 3
    // there. That breaks the order, whereas removing the last entry keeps it.
    if (at + 1 != list_.size()) {
        list_[at] = list_.back();
        list_[at].renderer->slot_ = at;
        sorted_ = false;
    }
    list_.pop_back();
}

// Renderers enabled before this system was there.
void RenderSystem::seed(World& world) {
    seeded_ = true;
    for (Renderer* r : world.FindObjectsOfType<Renderer>()) {
        if (r->enabled()) addRenderer(*r);
    }
}

void Renderer::OnEnable() {
    // With no world or render system yet, the renderer stays unlisted until seed() finds it.
    if (World* w = gameObject().world()) {
        if (auto* render = w->getSystem<RenderSystem>()) render->addRenderer(*this);
    }
}

void Renderer::OnDisable() {
    if (list_) list_->removeRenderer(*this);
}

// Without this, a renderer destroyed while still listed would leave a dangling pointer in the draw
// list.
Renderer::~Renderer() {
    if (list_) list_->removeRenderer(*this);
}

void RenderSystem::draw(World& world) {
    if (!backend_ || !drawEveryFrame_) return;
    render(world, *backend_);
    backend_->present();
}

}  // namespace tv
