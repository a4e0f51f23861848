#include "platform/ui/UILayout.h"

#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <typeinfo>
#include <unordered_map>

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

// What a component type is to the layout, worked out once per type rather than probed with
// casts for every element in every frame.
struct Roles {
    ptrdiff_t canvas = -1, group = -1, mask = -1, graphic = -1, rectMask = -1, hook = -1, behaviour = -1;
};

template <class T>
ptrdiff_t offsetAs(Component* c) {
    auto* t = dynamic_cast<T*>(c);
    return t ? reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c) : -1;
}

const Roles& rolesOf(Component* c) {
    // Keyed by the type's identity, not its name: hashing names costs more than the casts.
    static std::unordered_map<const std::type_info*, Roles> known;
    static const std::type_info* lastType = nullptr;
    static const Roles* lastRoles = nullptr;
    const std::type_info* type = &typeid(*c);
    if (type == lastType) return *lastRoles;
    auto it = known.find(type);
    if (it == known.end()) {
        Roles r;
        r.canvas = offsetAs<Canvas>(c);
        r.group = offsetAs<CanvasGroup>(c);
        r.mask = offsetAs<Mask>(c);
        r.graphic = offsetAs<Graphic>(c);
        r.rectMask = offsetAs<RectMask2D>(c);
        r.hook = offsetAs<IPaintAfterChildren>(c);
        r.behaviour = offsetAs<Behaviour>(c);
        it = known.emplace(type, r).first;
    }
    lastType = type;
    lastRoles = &it->second;
    return it->second;
}

template <class T>
T* as(Component* c, ptrdiff_t offset) {
    return offset < 0 ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
}

// The first enabled component of each role on one element, in one walk of its components.
struct ElementParts {
    Canvas* canvas = nullptr;
    CanvasGroup* group = nullptr;
    Mask* mask = nullptr;
    Graphic* graphic = nullptr;
    bool rectMask = false;
    bool hooks = false;

    explicit ElementParts(const GameObject& go) {
        for (const auto& up : go.components()) {
            Component* c = up.get();
            const Roles& r = rolesOf(c);
            auto* b = as<Behaviour>(c, r.behaviour);
            if (!b) continue;
            if (r.hook >= 0) hooks = hooks || b->enabled();
            if (!b->enabled()) continue;
            if (!canvas) canvas = as<Canvas>(c, r.canvas);
            if (!group) group = as<CanvasGroup>(c, r.group);
            if (!mask) mask = as<Mask>(c, r.mask);
            if (!graphic) graphic = as<Graphic>(c, r.graphic);
            rectMask = rectMask || r.rectMask >= 0;
        }
    }
};

}  // namespace

TV_REFLECT(GraphicRaycaster) {}

void UILayout::run(World& world, Vec2 screen) {
    ++frame_;
    entries_.clear();
    elements_ = 0;
    std::vector<Canvas*> roots;
    for (const auto& go : world.objects()) {
        if (go->destroying() || !go->activeInHierarchy()) continue;
        Canvas* c = nullptr;
        for (const auto& up : go->components()) {
            const Roles& r = rolesOf(up.get());
            if (r.canvas < 0) continue;
            if (Canvas* k = as<Canvas>(up.get(), r.canvas); k->enabled()) {
                c = k;
                break;
            }
        }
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
    const ElementParts parts(go);
    if (!isRoot) {
        rt.layout(parent.rect(), parent.screenPivot(), parent.pixelScale(), ctx.canvas, frame_);
        if (Canvas* nested = parts.canvas; nested && nested->overrideSorting) {
            ctx.sortKey = sortKey(*nested);
        }
    }
    if (auto* group = parts.group) {
        ctx.alpha = group->ignoreParentGroups ? group->alpha : ctx.alpha * group->alpha;
        ctx.blocks = group->ignoreParentGroups ? group->blocksRaycasts : ctx.blocks && group->blocksRaycasts;
    }
    Mask* mask = parts.mask;
    if (Graphic* g = parts.graphic) {
        entries_.push_back(UIDrawEntry{g, nullptr, ctx.clip, ctx.alpha, ctx.blocks,
                                       !mask || mask->showMaskGraphic, ctx.raycastable, ctx.sortKey});
    }
    if (mask || parts.rectMask) {
        ctx.clip = ctx.clip ? ctx.clip->intersect(rt.screenRect()) : rt.screenRect();
    }
    for (size_t i = 0; i < go.childCount(); ++i) visit(*go.child(i), rt, ctx, false);
    if (!parts.hooks) return;
    for (const auto& up : go.components()) {
        Component* c = up.get();
        const Roles& r = rolesOf(c);
        auto* hook = as<IPaintAfterChildren>(c, r.hook);
        auto* b = as<Behaviour>(c, r.behaviour);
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
