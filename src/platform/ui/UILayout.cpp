/*
 * Computes the screen rectangles of all elements under the root canvases and builds one ordered
 * draw list from them. run collects and sorts the roots, places each one, and then keeps its
 * cached layout, moves it with place, or rebuilds it with visit. The cache on each canvas holds
 * the elements, the values read from them and the draw entries, so that a later frame can compare
 * them. The entries of all shown roots are then joined into the list that paint draws, so run
 * comes before paint.
 */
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
    // The clamp keeps the two bands apart: world canvases reach 32767 at most, while screen
    // canvases start at 1000000 - 32768 = 967232.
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
    ptrdiff_t canvas = -1, group = -1, mask = -1, graphic = -1, rectMask = -1, hook = -1, behaviour = -1,
              rect = -1;
};

// Byte distance from the Component to its T part, or -1 if it has none. The distance is the same
// for every object of one dynamic type, so one measurement serves them all. 0 is a valid distance,
// so callers test for a negative one.
template <class T>
ptrdiff_t offsetAs(Component* c) {
    auto* t = dynamic_cast<T*>(c);
    return t ? reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c) : -1;
}

const Roles& rolesOf(Component* c) {
    // Keyed by the type's identity, not its name: hashing names costs more than the casts.
    static std::unordered_map<const std::type_info*, Roles> known;
    // Neighbouring calls often ask about the same type, so the last answer is tried before the
    // map. The pointer stays good as the map grows, because unordered_map does not move its
    // elements on a rehash.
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
        r.rect = offsetAs<RectTransform>(c);
        it = known.emplace(type, r).first;
    }
    lastType = type;
    lastRoles = &it->second;
    return it->second;
}

// The offset must come from rolesOf for this same component and for the same T; nothing here
// checks the cast.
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
    RectTransform* rect = nullptr;
    bool rectMask = false;
    bool hooks = false;

    explicit ElementParts(const GameObject& go) {
        for (const auto& up : go.components()) {
            Component* c = up.get();
            const Roles& r = rolesOf(c);
            // The rectangle is taken before the enabled test, which applies only to the other
            // roles.
            if (!rect) rect = as<RectTransform>(c, r.rect);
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

// The first enabled canvas of the object, if it is this one.
bool firstCanvasOf(const Canvas& canvas) {
    for (const auto& up : canvas.gameObject().components()) {
        const Roles& r = rolesOf(up.get());
        if (r.canvas < 0) continue;
        if (Canvas* k = as<Canvas>(up.get(), r.canvas); k->enabled()) return k == &canvas;
    }
    return false;
}

// Canvas::isRootCanvas by the roles: no enabled canvas is the first canvas of an object above.
bool rootCanvas(const Canvas& canvas) {
    for (const GameObject* p = canvas.gameObject().parent(); p; p = p->parent()) {
        for (const auto& up : p->components()) {
            const Roles& r = rolesOf(up.get());
            if (r.canvas < 0) continue;
            if (as<Canvas>(up.get(), r.canvas)->enabled()) return false;
            break;
        }
    }
    return true;
}

// Compares the values that visit stored with the current ones, exactly and without a tolerance.
// Only x and y of the scale count, as the layout is flat.
bool sameInputs(const CanvasLayoutCache::Element& e) {
    const RectTransform& rt = *e.rect;
    const Vec3 s = rt.gameObject().transform().localScale();
    return rt.anchorMin == e.anchorMin && rt.anchorMax == e.anchorMax && rt.pivot == e.pivot &&
           rt.anchoredPosition == e.anchoredPosition && rt.sizeDelta == e.sizeDelta &&
           Vec2(s.x, s.y) == e.scale;
}

// Takes one non-null pointer and records the values the layout reads from that component. Fields
// of the other kinds keep their defaults, so they compare equal in sameWatch, which calls this
// again with the stored pointers.
CanvasLayoutCache::Watch watchOf(CanvasGroup* group, Mask* mask, Canvas* nested) {
    CanvasLayoutCache::Watch w;
    if (group) {
        w.group = group;
        w.alpha = group->alpha;
        w.first = group->blocksRaycasts;
        w.second = group->ignoreParentGroups;
    } else if (mask) {
        w.mask = mask;
        w.first = mask->showMaskGraphic;
    } else if (nested) {
        w.nested = nested;
        w.first = nested->overrideSorting;
        w.key = sortKey(*nested);
    }
    return w;
}

bool sameWatch(const CanvasLayoutCache::Watch& w) {
    const CanvasLayoutCache::Watch now = watchOf(w.group, w.mask, w.nested);
    return now.alpha == w.alpha && now.first == w.first && now.second == w.second && now.key == w.key;
}

// Nothing the canvas's tree is made of has changed since its last layout, nor any value read.
bool unchanged(const CanvasLayoutCache& cache, const GameObject& root) {
    // This test must stay first: the cached elements and watches are plain pointers into the tree,
    // and a changed tree may no longer hold what they point to.
    if (root.subtreeChangedAt() >= cache.cleanSince) return false;
    for (const auto& e : cache.elements) {
        if (!sameInputs(e)) return false;
    }
    for (const auto& w : cache.watches) {
        if (!sameWatch(w)) return false;
    }
    return true;
}

}  // namespace

TV_REFLECT(GraphicRaycaster) {}

void UILayout::collectRoots(World& world) {
    const uint64_t version = Canvas::canvasSetVersion(), reparents = GameObject::reparentCount();
    // Enabling a canvas or moving an object under another parent can change which canvases are
    // roots, so the full search runs only when one of these counters or the world differs. Hidden
    // canvases stay in the list; run filters them each frame.
    if (rootsOf_ == &world && version == rootsSetVersion_ && reparents == rootsReparents_) return;
    rootsOf_ = &world;
    rootsSetVersion_ = version;
    rootsReparents_ = reparents;
    collected_.clear();
    for (Canvas* c : Canvas::enabledCanvases()) {
        if (c->gameObject().world() == &world && firstCanvasOf(*c) && rootCanvas(*c)) collected_.push_back(c);
    }
    if (collected_ == candidates_) return;  // something moved elsewhere in the tree
    candidates_.swap(collected_);
    // Emptying the sorted list makes its size differ from the candidates', which forces a new sort
    // in run. If one canvas replaced another, equal sizes would otherwise let run read the old
    // pointers.
    ordered_.clear();
}

namespace {
constexpr size_t kElementsAhead = 4;
}  // namespace

void UILayout::run(World& world, Vec2 screen) {
    ++frame_;
    elements_ = 0;
    laidOut_ = 0;
    collectRoots(world);
    // Sorts again only if the set of canvases or one of their keys changed. The sort is stable, so
    // canvases with equal keys stay in the order they were collected.
    bool sameKeys = ordered_.size() == candidates_.size();
    for (size_t i = 0; sameKeys && i < ordered_.size(); ++i)
        sameKeys = sortKey(*ordered_[i]) == orderedKeys_[i];
    if (!sameKeys) {
        ordered_ = candidates_;
        const auto bySortKey = [](Canvas* a, Canvas* b) { return sortKey(*a) < sortKey(*b); };
        std::stable_sort(ordered_.begin(), ordered_.end(), bySortKey);
        orderedKeys_.clear();
        for (Canvas* c : ordered_) orderedKeys_.push_back(sortKey(*c));
    }
    // Leaving out the hidden ones keeps the order a sort of the shown ones would give.
    roots_.clear();
    for (Canvas* c : ordered_) {
        const GameObject& go = c->gameObject();
        if (!go.destroying() && go.activeInHierarchy()) {
            roots_.push_back(c);
            __builtin_prefetch(c->layout_.get());
        }
    }
    Camera* cam = nullptr;
    Camera::ScreenMap toScreen{};
    bool camFound = false;
    bool changed = false;
    size_t kept = 0;
    for (size_t index = 0; index < roots_.size(); ++index) {
        // The elements a kept layout compares lie all over the heap (the health bars' above all):
        // ask for those of a canvas a few ahead while this one is done.
        if (index + kElementsAhead < roots_.size()) {
            if (const CanvasLayoutCache* ahead = roots_[index + kElementsAhead]->layout_.get()) {
                // A prefetch is only a hint and does not fault, so it does not matter here if a
                // cached rectangle no longer exists.
                for (const auto& e : ahead->elements) __builtin_prefetch(e.rect);
            }
        }
        Canvas* canvas = roots_[index];
        GameObject& go = canvas->gameObject();
        const CanvasLayoutCache* last = canvas->layout_.get();
        // The cached rectangle pointer may be used only if this layout wrote the cache and the
        // tree has not changed since; otherwise the rectangle is looked up again.
        const bool sameTree =
            last && last->by == this && !last->elements.empty() && go.subtreeChangedAt() < last->cleanSince;
        RectTransform& rt = sameTree ? *last->elements.front().rect : rectOf(go);
        Rect rect;
        Vec2 pivot, scale;
        float factor = 1;
        const bool worldSpace = canvas->renderMode == Canvas::RenderMode::WorldSpace;
        if (worldSpace) {
            if (!camFound) {
                cam = Camera::main();
                camFound = true;
                if (cam) toScreen = cam->screenMap();
            }
            // Without a main camera a world canvas has no place on screen, so it is left out of
            // this frame's roots and its entries are not drawn.
            if (!cam) continue;
            if (!canvas->layout_) canvas->layout_ = std::make_unique<CanvasLayoutCache>();
            // Inside this block the name hides the counter of kept roots declared above the loop.
            CanvasLayoutCache& kept = *canvas->layout_;
            const Transform& t = go.transform();
            // World position and scale depend on all the parents, so they are read again only
            // after something in that chain changed. 0 means they were never read.
            if (kept.placeReadAt == 0 || t.changedInChainAt() > kept.placeReadAt) {
                kept.worldPosition = t.position();
                kept.lossyScale = t.lossyScale();
                kept.placeReadAt = Transform::stampNow();
            }
            const Vec3 lossy = kept.lossyScale;
            pivot = Vec2{toScreen(kept.worldPosition)};
            const Vec2 size = rt.sizeDelta;
            // The rectangle is relative to the pivot: a size of 200 by 50 with pivot (0.5, 0.5)
            // gives x -100, y -25. The pivot itself lies at the object's position on screen.
            rect = Rect{-size.x * rt.pivot.x, -size.y * rt.pivot.y, size.x, size.y};
            scale = Vec2(lossy.x, lossy.y) * toScreen.k;
        } else {
            // A screen canvas fills the screen in its own units: 1920 by 1080 with factor 2 gives
            // 960 by 540 units, centred on pixel (960, 540) at 2 pixels per unit.
            factor = canvas->scaleForScreen(screen);
            const Vec2 size = screen / factor;
            rect = Rect{-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
            pivot = screen * 0.5f;
            scale = Vec2(factor, factor);
        }
        // Moves the canvas down over skipped ones. kept never passes index, so the entries still
        // to be read, including those looked at ahead, are untouched.
        roots_[kept++] = canvas;
        if (!canvas->layout_) canvas->layout_ = std::make_unique<CanvasLayoutCache>();
        CanvasLayoutCache& cache = *canvas->layout_;
        canvas->scaleFactor_ = factor;
        const int key = sortKey(*canvas);
        // A cache is reused only by the layout that filled it. The key is compared as well,
        // because the draw entries carry it.
        const bool sameInputs = cache.by == this && cache.sortKey == key && unchanged(cache, go);
        const bool samePlace = cache.rootRect == rect && cache.rootPivot == pivot && cache.rootScale == scale;
        if (sameInputs && samePlace) {
            elements_ += cache.elementCount;
            continue;
        }
        ++laidOut_;
        cache.rootRect = rect;
        cache.rootPivot = pivot;
        cache.rootScale = scale;
        cache.scaleFactor = factor;
        // Clip rectangles are stored in the entries in screen pixels, so a canvas with clips needs
        // the full visit even if it only moved.
        if (sameInputs && !cache.clips) {
            // Only its place changed (a unit's health bar as the unit walks): the same tree gets
            // the same sums again, and a draw list without clips does not change.
            place(cache, canvas);
            elements_ += cache.elementCount;
            continue;
        }
        changed = true;
        cache.by = this;
        cache.sortKey = key;
        cache.raycastable = !worldSpace || enabledComponent<GraphicRaycaster>(go) != nullptr;
        cache.clips = false;
        cache.elements.clear();
        cache.watches.clear();
        cache.entries.clear();
        // The root gets its rectangle here because visit lays out only the elements below it.
        rt.setComputed(rect, pivot, scale, canvas, frame_);
        const size_t before = elements_;
        building_ = &cache;
        visit(go, rt, -1, Context{canvas, std::nullopt, 1.0f, true, cache.raycastable, key});
        building_ = nullptr;
        cache.elementCount = elements_ - before;
        // What the visit itself added (a missing rectangle) is part of this layout.
        cache.cleanSince = GameObject::beginChangeEpoch();
    }
    roots_.resize(kept);
    // Same roots and no rebuilt list mean the joined list still holds. Hiding a canvas changes
    // roots_, so the list is then joined again from the caches without a new layout.
    if (!changed && roots_ == lastRoots_) return;
    lastRoots_ = roots_;
    entries_.clear();
    for (Canvas* canvas : roots_) {
        const auto& list = canvas->layout_->entries;
        entries_.insert(entries_.end(), list.begin(), list.end());
    }
    const auto byOrder = [](const UIDrawEntry& a, const UIDrawEntry& b) { return a.order < b.order; };
    // Roots are already in key order, but a nested canvas with its own sorting can break it. With
    // a root at 1000000 and a nested canvas at 1000005, the nested entries move behind the rest of
    // that root. Stability keeps the tree order among equal keys.
    if (!std::is_sorted(entries_.begin(), entries_.end(), byOrder))
        std::stable_sort(entries_.begin(), entries_.end(), byOrder);
}

// The rectangles of a kept tree from a new place of its root: each element laid out in its
// parent's, in the order of the full layout, with the same values it read.
void UILayout::place(CanvasLayoutCache& cache, Canvas* canvas) {
    std::vector<CanvasLayoutCache::Element>& elements = cache.elements;
    elements.front().rect->setComputed(cache.rootRect, cache.rootPivot, cache.rootScale, canvas, frame_);
    // visit stores a parent before its children, so the parent's rectangle is already up to date
    // when a child reads it. Element 0 is the root, which has no parent index.
    for (size_t i = 1; i < elements.size(); ++i) {
        const RectTransform& parent = *elements[size_t(elements[i].parent)].rect;
        elements[i].rect->layout(parent.rect(), parent.screenPivot(), parent.pixelScale(), canvas, frame_);
    }
}

// Walks the tree depth first and adds to the cache in building_, which run must have set. The
// context is passed by value, so what an element changes in it reaches its children but not its
// siblings. An inactive or dying element drops out with everything below it.
void UILayout::visit(GameObject& go, const RectTransform& parent, int parentIndex, Context ctx) {
    if (!go.activeSelf() || go.destroying()) return;
    ++elements_;
    const bool isRoot = parentIndex < 0;
    const ElementParts parts(go);
    RectTransform& rt = parts.rect ? *parts.rect : rectOf(go);
    CanvasLayoutCache& cache = *building_;
    const Vec3 s = go.transform().localScale();
    const int index = int(cache.elements.size());
    // Stores the inputs as they were read for this layout; sameInputs compares against them in
    // later frames.
    cache.elements.push_back(CanvasLayoutCache::Element{&rt, rt.anchorMin, rt.anchorMax, rt.pivot,
                                                        rt.anchoredPosition, rt.sizeDelta, Vec2(s.x, s.y),
                                                        parentIndex});
    if (!isRoot) {
        rt.layout(parent.rect(), parent.screenPivot(), parent.pixelScale(), ctx.canvas, frame_);
        if (Canvas* nested = parts.canvas) {
            // Watched even if it does not override the sorting, so that turning the override on
            // later is noticed.
            cache.watches.push_back(watchOf(nullptr, nullptr, nested));
            if (nested->overrideSorting) ctx.sortKey = sortKey(*nested);
        }
    }
    if (auto* group = parts.group) {
        cache.watches.push_back(watchOf(group, nullptr, nullptr));
        // Alphas multiply down the tree: a group of 0.5 inside one of 0.5 gives 0.25, or 0.5 if it
        // ignores its parents. Blocking needs every group on the way to agree unless parents are
        // ignored.
        ctx.alpha = group->ignoreParentGroups ? group->alpha : ctx.alpha * group->alpha;
        ctx.blocks = group->ignoreParentGroups ? group->blocksRaycasts : ctx.blocks && group->blocksRaycasts;
    }
    Mask* mask = parts.mask;
    if (mask) cache.watches.push_back(watchOf(nullptr, mask, nullptr));
    // Added before the clip is narrowed, so a mask's own graphic is not cut by its own rectangle.
    // A hidden mask graphic still gets an entry, which paint skips.
    if (Graphic* g = parts.graphic) {
        cache.entries.push_back(UIDrawEntry{g, nullptr, ctx.clip, ctx.alpha, ctx.blocks,
                                            !mask || mask->showMaskGraphic, ctx.raycastable, ctx.sortKey});
    }
    if (mask || parts.rectMask) {
        // Nested clips only shrink: x from 0 to 100 inside x from 50 to 200 leaves 50 to 100. The
        // screen rectangle is valid here because the element was laid out above.
        ctx.clip = ctx.clip ? ctx.clip->intersect(rt.screenRect()) : rt.screenRect();
        cache.clips = true;
    }
    for (size_t i = 0; i < go.childCount(); ++i) visit(*go.child(i), rt, index, ctx);
    if (!parts.hooks) return;
    // Hooks come after all the children's entries, so they draw on top of them, within the clip
    // this element set. They take no part in pointer hits.
    for (const auto& up : go.components()) {
        Component* c = up.get();
        const Roles& r = rolesOf(c);
        auto* hook = as<IPaintAfterChildren>(c, r.hook);
        auto* b = as<Behaviour>(c, r.behaviour);
        if (hook && b && b->enabled()) {
            cache.entries.push_back(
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
    // Leaves the painter without a clip, so the last entry's clip does not affect what is drawn
    // next.
    painter.setClip(nullptr);
}

}  // namespace tv
