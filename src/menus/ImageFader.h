#pragma once
// Fades the element group on its object in or out once, over fadeDuration seconds.
#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"

namespace tv {

class CanvasGroup;

class ImageFader : public Behaviour {
    TV_COMPONENT(ImageFader, Behaviour)

public:
    float fadeDuration = 1;
    bool fadeIn = true;
    Ref<CanvasGroup> canvasGroup;
    float currentAlpha = 0;
    float targetAlpha = 1;

    void Start() override;
    Task FadeImage();
};

}  // namespace tv
