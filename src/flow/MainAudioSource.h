#pragma once
// The music player's fades. The battle sends "FadeOut" when it starts and "FadeIn" when it ends
// or the player leaves; both ramps run on game time, so a paused game holds a running fade.
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"

#include <cstdint>

namespace tv {

class MainAudioSource : public Behaviour {
    TV_COMPONENT(MainAudioSource, Behaviour)

public:
    Ref<AudioSource> mainAudio;
    float fadeOutDuration = 3;
    float fadeInDuration = 3;
    float initialVolume = 0;  // the level faded to and from

    void Awake() override;
    void Start() override;

    void FadeOut();
    void FadeIn();

private:
    Task FadeOutSequence();
    Task FadeInSequence();
    void startFade(Task task);

    uint64_t fade_ = 0;  // the running fade; a new one replaces it
    bool fadeStarted_ = false;
};

}  // namespace tv
