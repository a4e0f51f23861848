#pragma once
// Dragging the battle view by hand, on the main camera: the view moves along x by `dragSpeed`
// world units per world unit dragged, between `leftLimit` and `rightLimit` (taken from the map's
// two end pieces, 4.4 inside them, once the map is laid). A press on the battlefield ends any
// follow; a press on a control neither drags nor ends a follow.
#include "platform/core/Component.h"
#include "platform/core/Types.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"

namespace tv {

class Camera;

class DragCamMenu : public Behaviour {
    TV_COMPONENT(DragCamMenu, Behaviour)

public:
    Vec3 dragStartPosition{0, 0, 0};
    Vec3 dragCurrentPosition{0, 0, 0};
    Vec3 cameraStartPosition{0, 0, 0};
    float dragSpeed = 2;
    float leftLimit = -2.5f;
    float rightLimit = 2.5f;
    Vec3 difference{0, 0, 0};
    float newPositionX = 0;
    bool isEditor = true;
    Ref<EventSystem> eventSystem;
    Touch touch;

    static constexpr float kMapMargin = 4.4f;

    void Start() override;
    void Update() override;
    bool IsPointerOverUIObject();

    // x limited to the drag range (the left limit when the range is empty).
    float limited(float x) const;
    // Whether the limits have been taken from the map's end pieces.
    bool limitsFromMap() const { return mapLimits_; }

private:
    void takeMapLimits();
    void mouseFrame();
    void touchFrame();
    void begin(Vec3 screen);
    void dragTo(Vec3 screen);
    Camera* camera() const;

    bool dragging_ = false;  // the press began on the battlefield
    bool mapLimits_ = false;
};

}  // namespace tv
