/*
 * Both behaviours move their object along x by a share of the camera's step since the previous
 * frame. Each stores the camera position it last saw, first in Awake or Start and then in
 * LateUpdate, so only movement after that first reading counts. Parallax subtracts its share and
 * ParallaxBg adds it, so equal amounts move them in opposite directions.
 */
#include "scenery/Parallax.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"

namespace tv {

TV_REFLECT(Parallax) {
    r.field("_lagAmount", &Parallax::_lagAmount);
}

TV_REFLECT(ParallaxBg) {
    r.field("AmountOfParallax", &ParallaxBg::AmountOfParallax);
    r.field("MainCamera", &ParallaxBg::MainCamera);
}

namespace {

GameObject* mainCameraObject() {
    Camera* cam = Camera::main();
    return cam ? &cam->gameObject() : nullptr;
}

}  // namespace

void Parallax::Awake() {
    _camera = mainCameraObject();
    if (GameObject* cam = _camera.get()) _previousCameraPosition = cam->transform().position();
}

void Parallax::LateUpdate() {
    GameObject* cam = _camera.get();
    if (!cam) return;
    const Vec3 now = cam->transform().position();
    movement = now - _previousCameraPosition;
    _previousCameraPosition = now;
    // This compares the squared length, so steps shorter than 0.00001 units leave the row still.
    if (glm::dot(movement, movement) < 1e-10f) return;
    const Vec3 p = transform().position();
    _targetPosition = {p.x - movement.x * _lagAmount, p.y, p.z};
    transform().setPosition(_targetPosition);
}

// An assigned MainCamera wins over the main camera. The choice is made again on each call, whereas
// Parallax keeps the camera it found in Awake.
GameObject* ParallaxBg::camera() const {
    if (GameObject* g = MainCamera.get()) return g;
    return mainCameraObject();
}

void ParallaxBg::Start() {
    _startingPos = transform().position().x;
    const auto* look = gameObject().GetComponent<SpriteRenderer>();
    _lengthOfSprite = look ? look->bounds().size.x : 0;
    if (GameObject* cam = camera()) _previousCamPos = cam->transform().position();
}

void ParallaxBg::LateUpdate() {
    GameObject* cam = camera();
    if (!cam) return;
    const Vec3 now = cam->transform().position();
    const Vec3 p = transform().position();
    // With an amount of 0.5, a camera step of 2 moves the backdrop by 1.
    transform().setPosition({p.x + (now.x - _previousCamPos.x) * AmountOfParallax, p.y, p.z});
    _previousCamPos = now;
}

}  // namespace tv
