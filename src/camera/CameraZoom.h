#pragma once
// A slider that sets the main camera's zoom (its orthographic size) whenever its value changes.
#include "platform/core/Component.h"

namespace tv {

class Camera;
class Slider;

class CameraZoom : public Behaviour {
    TV_COMPONENT(CameraZoom, Behaviour)

public:
    Ref<Slider> cameraSizeSlider;
    Ref<Camera> mainCamera;

    void Start() override;
    void OnCameraSizeChanged();
};

}  // namespace tv
