#pragma once
// The root of an interface. A screen-space canvas covers the output and is scaled from a
// reference resolution (1920×1080 unless set): the scale is the width ratio, the height ratio, or a
// blend of the two in logarithmic space by matchWidthOrHeight (0 = width, 1 = height). Expand takes
// the smaller ratio, so the whole reference rectangle fits on any screen (the canvas only grows
// past it, wider on 21:9, taller in portrait); Shrink takes the larger. A world-space
// canvas is a rectangle in the world (health bars over units): its RectTransform's size in canvas
// units times the object's scale gives its world size, drawn through the main camera.
//
// Canvases draw after the world, world-space ones first, then by sortingOrder. A canvas inside
// another canvas is part of it unless it overrides the sorting.
#include "platform/core/Component.h"
#include "platform/ui/UITypes.h"

#include <memory>
#include <vector>

namespace tv {

struct CanvasLayoutCache;

class Canvas : public Behaviour {
    TV_COMPONENT(Canvas, Behaviour)

public:
    enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Vec2 referenceResolution{1920, 1080};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0;
    int sortingOrder = 0;
    bool overrideSorting = false;

    // Output pixels per canvas unit (screen space) as of the last layout.
    float scaleFactor() const { return scaleFactor_; }
    bool isRootCanvas() const;
    static float scaleFor(Vec2 screen, Vec2 reference, float match);
    static float scaleFor(Vec2 screen, Vec2 reference, ScreenMatchMode mode, float match);
    // The scale this canvas takes on a screen of that size.
    float scaleForScreen(Vec2 screen) const {
        return scaleFor(screen, referenceResolution, screenMatchMode, matchWidthOrHeight);
    }

    Canvas();
    ~Canvas() override;
    void OnEnable() override;
    void OnDisable() override;

    // Every enabled canvas on an active object, of every world, in creation order (object, then
    // component), so that the layout never searches the objects; `canvasSetVersion` counts changes.
    static const std::vector<Canvas*>& enabledCanvases();
    static uint64_t canvasSetVersion();

private:
    friend class UILayout;
    void leaveSet();
    float scaleFactor_ = 1;
    bool inSet_ = false;
    // What the last layout of this canvas used and made, kept by the layout.
    std::unique_ptr<CanvasLayoutCache> layout_;
};

TV_ENUM_NAMES(Canvas::RenderMode, "ScreenSpaceOverlay", "ScreenSpaceCamera", "WorldSpace");
TV_ENUM_NAMES(Canvas::ScreenMatchMode, "MatchWidthOrHeight", "Expand", "Shrink");

// Fades a subtree and decides whether it takes presses.
class CanvasGroup : public Behaviour {
    TV_COMPONENT(CanvasGroup, Behaviour)

public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

// Clips the drawing and the presses of its descendants to its rectangle (scroll views' viewports).
class RectMask2D : public Behaviour {
    TV_COMPONENT(RectMask2D, Behaviour)
};

// The same clipping; the element's own picture is drawn only with showMaskGraphic.
class Mask : public Behaviour {
    TV_COMPONENT(Mask, Behaviour)

public:
    bool showMaskGraphic = true;
};

}  // namespace tv
