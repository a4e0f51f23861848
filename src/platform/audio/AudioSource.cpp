/*
 * Turns the component's settings into backend voices and remembers them by id: one main voice and
 * a list of one-shots. Play and PlayOneShot prepare the clip first, then ask the backend for a
 * voice, and later calls reach it through its id. An id may outlive its voice, so the playing
 * state is asked of the backend.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/Audio.h"
#include "platform/core/GameObject.h"

#include <algorithm>

namespace tv {

TV_REFLECT(AudioSource) {
    AudioSource::reflect(r);
}

void AudioSource::reflect(Reflector<AudioSource>& r) {
    r.field("clip", &AudioSource::clip);
    r.field("volume", &AudioSource::volume_);
    r.field("loop", &AudioSource::loop);
    r.field("playOnAwake", &AudioSource::playOnAwake);
    r.field("mute", &AudioSource::mute);
    r.field("pitch", &AudioSource::pitch);
    r.op("Play", &AudioSource::Play);
    r.op("Pause", &AudioSource::Pause);
    r.op("UnPause", &AudioSource::UnPause);
    r.op("Stop", &AudioSource::Stop);
}

void AudioSource::setVolume(float v) {
    volume_ = std::clamp(v, 0.0f, 1.0f);
    AudioBackend& b = Audio::backend();
    if (voice_) b.setVolume(voice_, voiceVolume(1));
    // Each one-shot keeps its own scale, so a fade holds their balance: at volume 0.5, one started
    // with scale 0.8 gets 0.4.
    for (const OneShot& s : oneShots_) b.setVolume(s.voice, voiceVolume(s.scale));
}

void AudioSource::Play() {
    AudioBackend& b = Audio::backend();
    if (voice_) b.stop(voice_);
    // Cleared before the clip is checked, so a Play that fails leaves no id of the stopped voice
    // behind.
    voice_ = 0;
    paused_ = false;
    if (!clip || !Audio::prepare(*clip)) return;
    voice_ = b.play(*clip, voiceVolume(1), loop);
}

void AudioSource::Pause() {
    AudioBackend& b = Audio::backend();
    paused_ = true;
    if (voice_) b.pause(voice_);
    for (const OneShot& s : oneShots_) b.pause(s.voice);
}

void AudioSource::UnPause() {
    AudioBackend& b = Audio::backend();
    paused_ = false;
    if (voice_) b.resume(voice_);
    for (const OneShot& s : oneShots_) b.resume(s.voice);
}

void AudioSource::Stop() {
    AudioBackend& b = Audio::backend();
    if (voice_) b.stop(voice_);
    voice_ = 0;
    paused_ = false;
    for (const OneShot& s : oneShots_) b.stop(s.voice);
    oneShots_.clear();
}

bool AudioSource::isPlaying() const {
    return voice_ && Audio::backend().isPlaying(voice_);
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
    if (!oneShot || !Audio::prepare(*oneShot)) return;
    AudioBackend& b = Audio::backend();
    // Forgets ended one-shots before adding another. A paused voice does not count as playing, so
    // without the second test it would be dropped here and UnPause or Stop could no longer reach
    // it.
    std::erase_if(oneShots_, [&](const OneShot& s) { return !b.isPlaying(s.voice) && !b.isPaused(s.voice); });
    if (const VoiceId v = b.play(*oneShot, voiceVolume(volumeScale), false))
        oneShots_.push_back({v, volumeScale});
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

}  // namespace tv
