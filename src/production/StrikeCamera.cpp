/*
 * Keeps a static record of each camera request, then passes the request on by operation name.
 * Follow requests go to the object tagged MainCamera, resize and reset requests to the
 * GameManager's object. Both targets are looked up anew on each call, and when one is absent the
 * request is still recorded but no message is sent.
 */
#include "production/StrikeCamera.h"

#include "battle/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/World.h"

#include <variant>

namespace tv {

namespace {

// Sent by name, with no receiver required: a scene without a camera takes none of them.
void sendObject(GameObject& to, std::string_view op, GameObject* arg) {
    to.SendMessage(op, Value(std::in_place_type<GameObject*>, arg));
}
void sendPair(GameObject& to, std::string_view op, Vec2 arg) {
    to.SendMessage(op, Value(std::in_place_type<Vec2>, arg));
}

GameObject* mainCamera() {
    World* w = World::currentOrNull();
    return w ? w->FindWithTag("MainCamera") : nullptr;
}

GameObject* battleController() {
    GameManager* gm = GameManager::instance.get();
    return gm ? &gm->gameObject() : nullptr;
}

}  // namespace

// The function-local static is built on first use and shared by all callers, so counts run on
// across battles.
StrikeCamera::Record& StrikeCamera::record() {
    static Record r;
    return r;
}

void StrikeCamera::FollowCam(GameObject* tr) {
    // A null target leaves both the count and the last name as they were.
    if (!tr) return;
    Record& r = record();
    ++r.follows;
    r.lastFollowed = tr->name();
    if (GameObject* cam = mainCamera()) sendObject(*cam, "FollowCam", tr);
}

void StrikeCamera::StopFollowCam() {
    ++record().stops;
    if (GameObject* cam = mainCamera()) cam->SendMessage("StopFollowCam");
}

void StrikeCamera::ZeroFollowOffset() {
    ++record().offsetZeroes;
    if (GameObject* cam = mainCamera()) cam->SendMessage("ZeroFollowOffset");
}

void StrikeCamera::CameraResize(float size, float offset) {
    Record& r = record();
    ++r.resizes;
    r.lastResize = {size, offset};
    if (GameObject* gm = battleController()) sendPair(*gm, "CameraResize", {size, offset});
}

void StrikeCamera::CameraReset() {
    ++record().resets;
    if (GameObject* gm = battleController()) gm->SendMessage("CameraReset");
}

}  // namespace tv
