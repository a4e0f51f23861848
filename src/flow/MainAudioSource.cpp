#include "flow/MainAudioSource.h"

#include "platform/audio/Audio.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

#include <algorithm>

namespace tv {

TV_REFLECT(MainAudioSource) {
    r.field("mainAudio", &MainAudioSource::mainAudio);
    r.field("fadeOutDuration", &MainAudioSource::fadeOutDuration);
    r.field("fadeInDuration", &MainAudioSource::fadeInDuration);
    r.field("initialVolume", &MainAudioSource::initialVolume);
    r.op("FadeOut", &MainAudioSource::FadeOut);
    r.op("FadeIn", &MainAudioSource::FadeIn);
}

namespace {

float ratio(float elapsed, float duration) {
    return std::clamp(elapsed / duration, 0.0f, 1.0f);
}

}  // namespace

// The level is taken when the object is created as well as when it starts: the battle controller
// may send "FadeOut" from its own start before this one has started.
void MainAudioSource::Awake() {
    mainAudio = gameObject().GetComponent<AudioSource>();
    if (mainAudio) initialVolume = mainAudio->volume();
}

void MainAudioSource::Start() {
    mainAudio = gameObject().GetComponent<AudioSource>();
    if (mainAudio && !fadeStarted_) initialVolume = mainAudio->volume();
}

void MainAudioSource::FadeOut() {
    startFade(FadeOutSequence());
}

void MainAudioSource::FadeIn() {
    startFade(FadeInSequence());
}

// One fade at a time: two ramps setting the volume in the same frames would make it jump between
// them, and a fade-out that outlived a later fade-in would leave the music paused.
void MainAudioSource::startFade(Task task) {
    if (!mainAudio) return;
    fadeStarted_ = true;
    if (fade_) StopCoroutine(fade_);
    fade_ = StartCoroutine(std::move(task));
}

// From the level it has now (a fade-in may have been cut short) down to silence, then paused.
Task MainAudioSource::FadeOutSequence() {
    const float from = mainAudio ? mainAudio->volume() : 0.0f;
    float elapsed = 0;
    while (elapsed < fadeOutDuration) {
        if (!mainAudio) co_return;
        mainAudio->setVolume(from * (1 - ratio(elapsed, fadeOutDuration)));
        elapsed += Time::deltaTime();
        co_await NextFrame();
    }
    if (!mainAudio) co_return;
    mainAudio->setVolume(0);
    mainAudio->Pause();
}

// A paused or stopped track comes back from silence; one still playing (a fade-out cut short, a
// second request) rises from where it is instead of dropping out first. Either way it ends at
// exactly the starting level.
Task MainAudioSource::FadeInSequence() {
    AudioSource* src = mainAudio.get();
    const bool playing = src->isPlaying();
    const float from = playing ? src->volume() : 0.0f;
    if (!playing) {
        src->setVolume(from);
        if (src->voice() && Audio::backend().isPaused(src->voice())) {
            src->UnPause();
        } else {
            src->Play();
        }
    }
    float elapsed = 0;
    while (elapsed < fadeInDuration) {
        if (!mainAudio) co_return;
        mainAudio->setVolume(from + (initialVolume - from) * ratio(elapsed, fadeInDuration));
        elapsed += Time::deltaTime();
        co_await NextFrame();
    }
    if (mainAudio) mainAudio->setVolume(initialVolume);
}

}  // namespace tv
