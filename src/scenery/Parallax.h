#pragma once
// Makes a background row lag behind the camera: each frame, after everything else has moved,
// the row moves by −_lagAmount of the camera's movement (a lag of −0.3 follows it by 30 %).
#include "platform/core/Component.h"

namespace tv {

class Parallax : public Behaviour {
    TV_COMPONENT(Parallax, Behaviour)

public:
    float _lagAmount = 0;
    Vec3 _previousCameraPosition{0, 0, 0};
    Ref<GameObject> _camera;
    Vec3 _targetPosition{0, 0, 0};
    Vec3 movement{0, 0, 0};

    float ParallaxAmount() const { return _lagAmount; }
    Vec3 CameraMovement() const { return movement; }

    void Awake() override;
    void LateUpdate() override;
};

// A single backdrop that scrolls by AmountOfParallax of the camera's movement.
class ParallaxBg : public Behaviour {
    TV_COMPONENT(ParallaxBg, Behaviour)

public:
    float _startingPos = 0;
    float _lengthOfSprite = 0;
    float AmountOfParallax = 0;
    Ref<GameObject> MainCamera;
    Vec3 _previousCamPos{0, 0, 0};

    void Start() override;
    void LateUpdate() override;

private:
    GameObject* camera() const;
};

}  // namespace tv
