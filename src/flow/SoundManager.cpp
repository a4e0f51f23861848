/*
 * Plays one-shot clips through a single audio source shared by gun shots and death cries. Awake
 * settles which object holds the static instance, Start looks up the source beside it, and both
 * public sounds go through playOnce, where a missing source or clip means silence.
 */
#include "flow/SoundManager.h"

#include "platform/audio/Audio.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"

namespace tv {

TV_REFLECT(SoundManager) {
    r.field("gunSound", &SoundManager::gunSound);
    r.field("dyingSound1", &SoundManager::dyingSound1);
    r.field("dyingSound2", &SoundManager::dyingSound2);
    r.field("dyingSound3", &SoundManager::dyingSound3);
    r.field("dyingSound4", &SoundManager::dyingSound4);
    r.field("dyingSound5", &SoundManager::dyingSound5);
    r.field("dyingSound6", &SoundManager::dyingSound6);
    r.field("dyingSound7", &SoundManager::dyingSound7);
    r.field("dyingSound8", &SoundManager::dyingSound8);
    r.field("dyingSound9", &SoundManager::dyingSound9);
    r.field("audioSource", &SoundManager::audioSource);
    r.field("randomNo", &SoundManager::randomNo);
    r.op("PlayDyingSound", &SoundManager::PlayDyingSound);
    r.op("PlayGunSound", &SoundManager::PlayGunSound);
}

void SoundManager::Awake() {
    // A second manager removes its whole game object and leaves instance as it was.
    if (instance && instance.get() != this) {
        world().Destroy(&gameObject());
        return;
    }
    instance = this;
}

void SoundManager::Start() {
    audioSource = gameObject().GetComponent<AudioSource>();
}

void SoundManager::playOnce(const AudioClipPtr& clip) {
    // A soldier may die in the frame the manager was created, before it has started.
    if (!audioSource) audioSource = gameObject().GetComponent<AudioSource>();
    if (audioSource && clip) audioSource->PlayOneShot(clip, 1);
}

void SoundManager::PlayDyingSound() {
    const AudioClipPtr* cries[] = {&dyingSound1, &dyingSound2, &dyingSound3, &dyingSound4, &dyingSound5,
                                   &dyingSound6, &dyingSound7, &dyingSound8, &dyingSound9};
    // A draw of 0 plays dyingSound1 and 8 plays dyingSound9; a 9 would index past the array, so
    // the test below turns it into silence.
    randomNo = Random::Range(0, 9);
    if (randomNo < 9) playOnce(*cries[randomNo]);
}

void SoundManager::PlayGunSound() {
    playOnce(gunSound);
}

}  // namespace tv
