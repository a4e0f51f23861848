#include "platform/ui/UILayout.h"

#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace tv {
namespace {

// World-space canvases draw first (over the world, under the screen), then by sorting order.
int sortKey(const Canvas& c) {
    return (c.renderMode == Canvas::RenderMode::WorldSpace ? 0 : 1) * 1000000 +
           std::clamp(c.sortingOrder, -32768, 32767);
}

template <class T>
T* enabledComponent(const GameObject& go) {
    for (const auto& c : go.components()) {
        if (auto* t = dynamic_cast<T*>(c.get()); t && t->enabled()) return t;
    }
    return nullptr;
}

}  // namespace

TV_REFLECT(GraphicRaycaster) {}

void UILayout::run(World& world, Vec2 screen) {
    ++frame_;
    entries_.clear();
    elements_ = 0;
    std::vector<Canvas*> roots;
    for (const auto& go : world.objects()) {
        if (go->destroying() || !go->activeInHierarchy()) continue;
        Canvas* c = enabledComponent<Canvas>(*go);
        if (c && c->isRootCanvas()) roots.push_back(c);
    }
    std::stable_sort(roots.begin(), roots.end(),
                     [](Canvas* a, Canvas* b) { return sortKey(*a) < sortKey(*b); });
    for (Canvas* canvas : roots) {
        GameObject& go = canvas->gameObject();
        RectTransform& rt = rectOf(go);
        bool raycastable = true;
        if (canvas->renderMode == Canvas::RenderMode::WorldSpace) {
            Camera* cam = Camera::main();
            if (!cam) continue;
            const Vec3 scale = go.transform().lossyScale();
            const Vec2 pivot{cam->WorldToScreenPoint(go.transform().position())};
            const Vec2 size = rt.sizeDelta;
            rt.setComputed(Rect{-size.x * rt.pivot.x, -size.y * rt.pivot.y, size.x, size.y}, pivot,
                           Vec2(scale.x, scale.y) * cam->pixelsPerUnit(), canvas, frame_);
            canvas->scaleFactor_ = 1;
            raycastable = enabledComponent<GraphicRaycaster>(go) != nullptr;
        } else {
            const float s = canvas->scaleForScreen(screen);
            canvas->scaleFactor_ = s;
            const Vec2 size = screen / s;
            rt.setComputed(Rect{-size.x * 0.5f, -size.y * 0.5f, size.x, size.y}, screen * 0.5f, Vec2(s, s),
                           canvas, frame_);
        }
        visit(go, rt, Context{canvas, std::nullopt, 1.0f, true, raycastable, sortKey(*canvas)}, true);
    }
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const UIDrawEntry& a, const UIDrawEntry& b) { return a.order < b.order; });
}

void UILayout::visit(GameObject& go, const RectTransform& parent, Context ctx, bool isRoot) {
    if (!go.activeSelf() || go.destroying()) return;
    ++elements_;
    RectTransform& rt = rectOf(go);
    if (!isRoot) {
        rt.layout(parent.rect(), parent.screenPivot(), parent.pixelScale(), ctx.canvas, frame_);
        if (Canvas* nested = enabledComponent<Canvas>(go); nested && nested->overrideSorting) {
            ctx.sortKey = sortKey(*nested);
        }
    }
    if (auto* group = enabledComponent<CanvasGroup>(go)) {
        ctx.alpha = group->ignoreParentGroups ? group->alpha : ctx.alpha * group->alpha;
        ctx.blocks = group->ignoreParentGroups ? group->blocksRaycasts : ctx.blocks && group->blocksRaycasts;
    }
    Mask* mask = enabledComponent<Mask>(go);
    if (Graphic* g = enabledComponent<Graphic>(go)) {
        entries_.push_back(UIDrawEntry{g, nullptr, ctx.clip, ctx.alpha, ctx.blocks,
                                       !mask || mask->showMaskGraphic, ctx.raycastable, ctx.sortKey});
    }
    if (mask || enabledComponent<RectMask2D>(go)) {
        ctx.clip = ctx.clip ? ctx.clip->intersect(rt.screenRect()) : rt.screenRect();
    }
    for (size_t i = 0; i < go.childCount(); ++i) visit(*go.child(i), rt, ctx, false);
    for (const auto& c : go.components()) {
        auto* hook = dynamic_cast<IPaintAfterChildren*>(c.get());
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (hook && b && b->enabled()) {
            entries_.push_back(
                UIDrawEntry{nullptr, hook, ctx.clip, ctx.alpha, false, true, false, ctx.sortKey});
        }
    }
}

void UILayout::paint(UIPainter& painter) const {
    for (const UIDrawEntry& e : entries_) {
        if (!e.visible) continue;
        painter.setClip(e.clip ? &*e.clip : nullptr);
        if (e.graphic) {
            e.graphic->paint(painter, e.alpha);
        } else if (e.after) {
            e.after->paintAfterChildren(painter, e.alpha);
        }
    }
    painter.setClip(nullptr);
}

}  // namespace tv
