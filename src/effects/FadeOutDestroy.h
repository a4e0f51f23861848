#pragma once
// Lets a wreck lie on the field, then fades all its sprites to transparent black and removes it.
// The battle controller adds it to every dead unit.
#include "platform/core/Component.h"

#include <vector>

namespace tv {

class SpriteRenderer;

class FadeOutDestroy : public Behaviour {
    TV_COMPONENT(FadeOutDestroy, Behaviour)

public:
    static constexpr float kHold = 7;  // seconds of game time before the fade begins

    float fadeDuration = 1;
    std::vector<Ref<SpriteRenderer>> spriteRenderers;
    std::vector<Color> initialColors;
    float fadeStartTime = 0;

    void Start() override;
    void Update() override;

    // Takes the sprites that are showing now and starts the hold and the fade.
    void StartDestroy();
};

}  // namespace tv
