#pragma once
// The interface's layout pass: every canvas's rectangles for the current screen, and the list of
// graphics in drawing order with their clip, fade and press-taking state. The event system
// raycasts this list from its end (topmost first); drawing walks it from the start.
#include "platform/core/World.h"
#include "platform/ui/UIPainter.h"
#include "platform/ui/UITypes.h"

#include <optional>
#include <vector>

namespace tv {

class Canvas;
class CanvasGroup;
class Graphic;
class Mask;
class RectTransform;

// Components that draw something of their own above their element's children (a text input's
// caret and selection).
struct IPaintAfterChildren {
    virtual ~IPaintAfterChildren() = default;
    virtual void paintAfterChildren(UIPainter& painter, float alpha) = 0;
};

struct UIDrawEntry {
    Graphic* graphic = nullptr;
    IPaintAfterChildren* after = nullptr;  // set instead of graphic for a drawing hook
    std::optional<Rect> clip;
    float alpha = 1;
    bool blocksRaycasts = true;  // the groups above let presses land here
    bool visible = true;         // false for a mask that hides its own picture
    bool raycastable = true;     // its canvas takes presses
    int order = 0;
};

// What one root canvas was last laid out from and what it gave: the layout runs it again only
// when its tree changed (GameObject::subtreeChangedAt), its place on the screen moved, or a value
// the layout reads (a rectangle's fields, an element's scale, a group's fade, a mask, a nested
// canvas's sorting) differs from what it read.
struct CanvasLayoutCache {
    struct Element {
        RectTransform* rect;
        Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, scale;
        int parent;  // index of the parent's element; -1 for the root
    };
    struct Watch {
        CanvasGroup* group = nullptr;
        Mask* mask = nullptr;
        Canvas* nested = nullptr;
        float alpha = 1;
        bool first = false, second = false;
        int key = 0;
    };
    const void* by = nullptr;  // the layout that made it
    uint64_t cleanSince = 0;   // change epoch after the last layout
    Rect rootRect;
    Vec2 rootPivot{0, 0}, rootScale{0, 0};
    // A world-space canvas's own place, read again only when its transform chain changed.
    uint64_t placeReadAt = 0;  // the latest transform stamp when it was read; 0 = never
    Vec3 worldPosition{0, 0, 0}, lossyScale{1, 1, 1};
    float scaleFactor = 1;
    int sortKey = 0;
    bool raycastable = true;
    bool clips = false;  // a mask inside: the draw list holds screen rectangles
    size_t elementCount = 0;
    std::vector<Element> elements;
    std::vector<Watch> watches;
    std::vector<UIDrawEntry> entries;
};

class UILayout {
public:
    // Lays out every active canvas of `world` for a screen of `screen` pixels; a canvas whose
    // inputs are as they were keeps its last layout.
    void run(World& world, Vec2 screen);
    const std::vector<UIDrawEntry>& entries() const { return entries_; }
    void paint(UIPainter& painter) const;
    uint64_t frame() const { return frame_; }
    size_t elementCount() const { return elements_; }
    // Canvases laid out again by the last run (the others kept theirs).
    size_t canvasesLaidOut() const { return laidOut_; }

private:
    struct Context {
        Canvas* canvas;
        std::optional<Rect> clip;
        float alpha;
        bool blocks;
        bool raycastable;
        int sortKey;
    };
    void visit(GameObject& go, const RectTransform& parent, int parentIndex, Context ctx);
    void place(CanvasLayoutCache& cache, Canvas* canvas);
    void collectRoots(World& world);
    std::vector<UIDrawEntry> entries_;
    uint64_t frame_ = 0;
    size_t elements_ = 0;
    size_t laidOut_ = 0;
    CanvasLayoutCache* building_ = nullptr;
    // Root canvases of the world in creation order, while no canvas came or went and nothing
    // moved to another parent.
    World* rootsOf_ = nullptr;
    uint64_t rootsSetVersion_ = ~0ull, rootsReparents_ = ~0ull;
    std::vector<Canvas*> candidates_, collected_;
    // The candidates sorted by drawing order (stably, from creation order), with the keys they
    // were sorted by: sorted again only when a key changed.
    std::vector<Canvas*> ordered_;
    std::vector<int> orderedKeys_;
    std::vector<Canvas*> roots_, lastRoots_;
};

// Press-taking for world-space canvases (screen-space canvases take presses without it).
class GraphicRaycaster : public Behaviour {
    TV_COMPONENT(GraphicRaycaster, Behaviour)
};

}  // namespace tv
