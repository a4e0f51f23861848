/*
 * Finds enemy shots outside the main camera's horizontal range and switches the two edge markers.
 * Each LateUpdate stamps the game time for a side with a shot beyond it, then shows that side's
 * marker while the stamp is younger than showFor.
 */
#include "camera/OffscreenFireMarker.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"

namespace tv {

namespace {

void show(const Ref<GameObject>& marker, bool on) {
    if (marker && marker->activeSelf() != on) marker->SetActive(on);
}

bool enemyProjectile(const GameObject& go) {
    const std::string& layer = go.layerName();
    return layer == "bulletright" || layer == "bombright";
}

}  // namespace

void OffscreenFireMarker::Start() {
    show(leftMarker, false);
    show(rightMarker, false);
}

void OffscreenFireMarker::LateUpdate() {
    const Camera* cam = Camera::main();
    if (!cam) return;
    const float x = cam->transform().position().x;
    // Half the view's width: size 5 at aspect 2 reaches 10 units to either side.
    const float half = cam->orthographicSize * cam->aspect();
    const double now = world().clock().time;
    for (GameObject* shot : world().FindGameObjectsWithTag("bullet")) {
        if (!enemyProjectile(*shot)) continue;
        const float at = shot->transform().position().x;
        if (at < x - half) lastLeft_ = now;
        if (at > x + half) lastRight_ = now;
    }
    // The stamps start far in the past, so neither marker shows before a first shot.
    show(leftMarker, now - lastLeft_ < showFor);
    show(rightMarker, now - lastRight_ < showFor);
}

TV_REFLECT(OffscreenFireMarker) {
    r.field("leftMarker", &OffscreenFireMarker::leftMarker);
    r.field("rightMarker", &OffscreenFireMarker::rightMarker);
    r.field("showFor", &OffscreenFireMarker::showFor);
}

}  // namespace tv
