#include "platform/render/Camera.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

#include <algorithm>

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
void Screen::setSize(int w, int h) {
    screenWidth = std::max(w, 1);
    screenHeight = std::max(h, 1);
}

Camera* Camera::main() {
    World* w = World::currentOrNull();
    if (!w) return nullptr;
    for (GameObject* go : w->FindGameObjectsWithTag("MainCamera")) {
        if (auto* c = go->GetComponent<Camera>(); c && c->enabled()) return c;
    }
    return nullptr;
}

int Camera::pixelWidth() const {
    return Screen::width();
}
int Camera::pixelHeight() const {
    return Screen::height();
}
float Camera::aspect() const {
    return float(pixelWidth()) / float(pixelHeight());
}
float Camera::pixelsPerUnit() const {
    return float(pixelHeight()) / (2 * std::max(orthographicSize, 1e-6f));
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Vec3 cam = transform().position();
    const float k = pixelsPerUnit();
    return {(world.x - cam.x) * k + pixelWidth() * 0.5f, (world.y - cam.y) * k + pixelHeight() * 0.5f,
            world.z - cam.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    const Vec3 cam = transform().position();
    const float k = pixelsPerUnit();
    return {cam.x + (screen.x - pixelWidth() * 0.5f) / k, cam.y + (screen.y - pixelHeight() * 0.5f) / k,
            cam.z + screen.z};
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    const Vec3 s = WorldToScreenPoint(world);
    return {s.x / pixelWidth(), s.y / pixelHeight(), s.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
    return ScreenToWorldPoint({viewport.x * pixelWidth(), viewport.y * pixelHeight(), viewport.z});
}

TV_REFLECT(Camera) {
    r.field("orthographicSize", &Camera::orthographicSize);
    r.field("backgroundColor", &Camera::backgroundColor);
}

}  // namespace tv
