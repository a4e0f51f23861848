#pragma once
// An orthographic 2D camera. The main camera is the one on the active object tagged "MainCamera".
//
// Screen points are output pixels from the bottom-left corner with y up (as the pointer's position
// is); their z is the distance in front of the camera. Viewport points run 0..1 across the view.
//
// An output narrower than minimumAspect (a window turned to portrait) shows the view letterboxed: a
// band of the full width at that aspect, centred, so the field is never squeezed to a few units
// wide; the bars above and below are left to the interface.
#include "platform/core/Component.h"
#include "platform/core/Types.h"
#include "platform/render/RenderBackend.h"

namespace tv {

class Camera : public Behaviour {
    TV_COMPONENT(Camera, Behaviour)

public:
    float orthographicSize = 5;  // half the view's height in world units
    Color backgroundColor{0.192f, 0.302f, 0.475f, 1};
    float minimumAspect = 0;  // width over height; 0 = the view always fills the output

    static Camera* main();

    // Width over height of the view drawn.
    float aspect() const;
    // The view's rectangle in output pixels, from the bottom-left corner.
    RectI pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    // Half the view's width in world units.
    float halfWidth() const { return orthographicSize * aspect(); }
    // Output pixels per world unit.
    float pixelsPerUnit() const;

    Vec3 WorldToScreenPoint(Vec3 world) const;
    // WorldToScreenPoint with the camera's part read once, for many points in a row.
    struct ScreenMap {
        Vec3 cam;
        float k;  // pixels per unit
        RectI v;
        Vec3 operator()(Vec3 world) const {
            return {(world.x - cam.x) * k + v.x + v.w * 0.5f, (world.y - cam.y) * k + v.y + v.h * 0.5f,
                    world.z - cam.z};
        }
    };
    ScreenMap screenMap() const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
};

// The size of the output the cameras draw to: the window's drawing area, or the screenshot's.
// Before anything draws it is 1280×720.
class Screen {
public:
    static int width();
    static int height();
    static void setSize(int width, int height);
};

}  // namespace tv
