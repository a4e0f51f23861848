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
class Graphic;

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

class UILayout {
public:
    // Lays out every active canvas of `world` for a screen of `screen` pixels.
    void run(World& world, Vec2 screen);
    const std::vector<UIDrawEntry>& entries() const { return entries_; }
    void paint(UIPainter& painter) const;
    uint64_t frame() const { return frame_; }
    size_t elementCount() const { return elements_; }

private:
    struct Context {
        Canvas* canvas;
        std::optional<Rect> clip;
        float alpha;
        bool blocks;
        bool raycastable;
        int sortKey;
    };
    void visit(GameObject& go, const class RectTransform& parent, Context ctx, bool isRoot);
    std::vector<UIDrawEntry> entries_;
    uint64_t frame_ = 0;
    size_t elements_ = 0;
};

// Press-taking for world-space canvases (screen-space canvases take presses without it).
class GraphicRaycaster : public Behaviour {
    TV_COMPONENT(GraphicRaycaster, Behaviour)
};

}  // namespace tv
