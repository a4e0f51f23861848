/*
 * Copies the slider's value to the main camera's orthographic size each time the slider changes;
 * Start looks up the camera once and attaches the listener.
 */
#include "camera/CameraZoom.h"

#include "platform/render/Camera.h"
#include "platform/ui/Slider.h"

namespace tv {

void CameraZoom::Start() {
    mainCamera = Camera::main();
    if (!cameraSizeSlider) return;
    // The listener may be called after this component is gone, so it holds a checked reference
    // instead of a raw pointer.
    Ref<CameraZoom> self = this;
    cameraSizeSlider->onValueChanged.AddListener([self](float) {
        if (self) self->OnCameraSizeChanged();
    });
}

void CameraZoom::OnCameraSizeChanged() {
    if (mainCamera && cameraSizeSlider) mainCamera->orthographicSize = cameraSizeSlider->value();
}

TV_REFLECT(CameraZoom) {
    r.field("cameraSizeSlider", &CameraZoom::cameraSizeSlider);
    r.op("OnCameraSizeChanged", &CameraZoom::OnCameraSizeChanged);
}

}  // namespace tv
