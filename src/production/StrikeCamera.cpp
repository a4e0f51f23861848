#include "production/StrikeCamera.h"

#include "battle/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/World.h"

#include <type_traits>
#include <variant>

namespace tv {

namespace {

// Declared so that a battle without the camera takes these names as meant, not as typos.
[[maybe_unused]] const MessageName kFollowCam{"FollowCam"};
[[maybe_unused]] const MessageName kStopFollowCam{"StopFollowCam"};
[[maybe_unused]] const MessageName kZeroOffset{"ZeroFollowOffset"};
[[maybe_unused]] const MessageName kCameraResize{"CameraResize"};
[[maybe_unused]] const MessageName kCameraReset{"CameraReset"};

template <class T, class V>
struct Carries : std::false_type {};
template <class T, class... Ts>
struct Carries<T, std::variant<Ts...>> : std::disjunction<std::is_same<T, Ts>...> {};

// The object and the pair of numbers go only where a message can carry them; until then the
// call is left out rather than sent in a form no camera takes.
template <class V = Value>
void sendObject(GameObject& to, std::string_view op, GameObject* arg) {
    if constexpr (Carries<GameObject*, V>::value) to.SendMessage(op, V(std::in_place_type<GameObject*>, arg));
}
template <class V = Value>
void sendPair(GameObject& to, std::string_view op, Vec2 arg) {
    if constexpr (Carries<Vec2, V>::value) to.SendMessage(op, V(std::in_place_type<Vec2>, arg));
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

StrikeCamera::Record& StrikeCamera::record() {
    static Record r;
    return r;
}

void StrikeCamera::FollowCam(GameObject* tr) {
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
