#pragma once
// Plays a clip on its object: one main voice (Play, Pause, UnPause, Stop) and any number of
// one-shots on top of it. Changing `volume` reaches the voices at once, so fades are plain
// volume changes over time. The master volume (AudioListener) applies on top.
#include "platform/audio/AudioBackend.h"
#include "platform/core/Component.h"

#include <vector>

namespace tv {

class AudioSource : public Behaviour {
    TV_COMPONENT(AudioSource, Behaviour)

public:
    AudioClipPtr clip;
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;
    float pitch = 1;  // kept for data; voices play at their own pitch

    float volume() const { return volume_; }
    void setVolume(float v);

    void Play();
    void Pause();
    void UnPause();
    // Stops the main voice and the one-shots.
    void Stop();
    // The main voice is playing (one-shots do not count).
    bool isPlaying() const;
    // On top of what plays, at volume × volumeScale; does not touch the main voice.
    void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1);

    VoiceId voice() const { return voice_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
public:
    static void reflect(Reflector<AudioSource>& r);

private:
    float voiceVolume(float scale) const { return mute ? 0.0f : volume_ * scale; }
    float volume_ = 1;
    VoiceId voice_ = 0;
    bool paused_ = false;
    struct OneShot {
        VoiceId voice;
        float scale;
    };
    std::vector<OneShot> oneShots_;
};

}  // namespace tv
