#pragma once
// The death cries of soldiers, on the manager's own audio source. One per scene; the first stays.
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"

namespace tv {

class SoundManager : public Behaviour {
    TV_COMPONENT(SoundManager, Behaviour)

public:
    static inline Ref<SoundManager> instance;

    AudioClipPtr gunSound;
    AudioClipPtr dyingSound1;
    AudioClipPtr dyingSound2;
    AudioClipPtr dyingSound3;
    AudioClipPtr dyingSound4;
    AudioClipPtr dyingSound5;
    AudioClipPtr dyingSound6;
    AudioClipPtr dyingSound7;
    AudioClipPtr dyingSound8;
    AudioClipPtr dyingSound9;
    Ref<AudioSource> audioSource;
    int randomNo = 0;  // the last number drawn

    void Awake() override;
    void Start() override;

    // One of the nine cries, or, for one draw in ten, none.
    void PlayDyingSound();
    void PlayGunSound();

private:
    void playOnce(const AudioClipPtr& clip);
};

}  // namespace tv
