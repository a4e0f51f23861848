/*
 * Holds the shared output size and converts points between world, screen and viewport for an
 * orthographic camera. The conversions rest on the view rectangle and pixels per unit, worked out
 * from the current output size on each call, so a resize needs no notification.
 */
#include "platform/render/Camera.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

#include <algorithm>
#include <cmath>

namespace tv {
namespace {
int screenWidth = 1280;
int screenHeight = 720;
}  // namespace

int Screen::width() {
    return screenWidth;
}
int Screen::height() {
    return screenHeight;
}
// At least 1 each way, so the aspect and viewport divisions never meet a zero size.
void Screen::setSize(int w, int h) {
    screenWidth = std::max(w, 1);
    screenHeight = std::max(h, 1);
}

Camera* Camera::main() {
    World* w = World::currentOrNull();
    if (!w) return nullptr;
    // A tagged object without an enabled camera is passed over.
    for (GameObject* go : w->FindGameObjectsWithTag("MainCamera")) {
        if (auto* c = go->GetComponent<Camera>(); c && c->enabled()) return c;
    }
    return nullptr;
}

// With minimumAspect 1.5, a 720 by 1280 output gets a band 720 / 1.5 = 480 high, starting at y
// (1280 - 480) / 2 = 400.
RectI Camera::pixelRect() const {
    const int w = Screen::width(), h = Screen::height();
    if (minimumAspect <= 0 || float(w) >= minimumAspect * float(h)) return {0, 0, w, h};
    const int band = std::max(1, int(std::lround(float(w) / minimumAspect)));
    return {0, (h - band) / 2, w, band};
}
int Camera::pixelWidth() const {
    return pixelRect().w;
}
int Camera::pixelHeight() const {
    return pixelRect().h;
}
float Camera::aspect() const {
    return float(pixelWidth()) / float(pixelHeight());
}
float Camera::pixelsPerUnit() const {
    return float(pixelHeight()) / (2 * std::max(orthographicSize, 1e-6f));
}

Camera::ScreenMap Camera::screenMap() const {
    return {transform().position(), pixelsPerUnit(), pixelRect()};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    return screenMap()(world);
}

// Undoes ScreenMap, so the two must change together. At 1280 by 720 and size 5 there are 72 pixels
// per unit: x 1000 lies (1000 - 640) / 72 = 5 units right of the camera.
Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    const Vec3 cam = transform().position();
    const float k = pixelsPerUnit();
    const RectI v = pixelRect();
    return {cam.x + (screen.x - v.x - v.w * 0.5f) / k, cam.y + (screen.y - v.y - v.h * 0.5f) / k,
            cam.z + screen.z};
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    const Vec3 s = WorldToScreenPoint(world);
    const RectI v = pixelRect();
    return {(s.x - v.x) / v.w, (s.y - v.y) / v.h, s.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
    const RectI v = pixelRect();
    return ScreenToWorldPoint({v.x + viewport.x * v.w, v.y + viewport.y * v.h, viewport.z});
}

TV_REFLECT(Camera) {
    r.field("orthographicSize", &Camera::orthographicSize);
    r.field("backgroundColor", &Camera::backgroundColor);
    r.field("minimumAspect", &Camera::minimumAspect);
}

}  // namespace tv
