#pragma once
// Sounds on the audio device through SDL_mixer: one mixer channel per voice.
//
// Long sounds (music) are decoded on a worker thread: converting half a minute of music to the
// device's rate takes longer than a frame, and the menu's music starts while its first frame is
// drawn. A voice played before its sound is ready starts as soon as it is, with whatever volume,
// pause or stop it was given meanwhile; to the game it is playing from the moment it was asked.
#include "platform/audio/AudioBackend.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace tv {

class MixerAudioBackend final : public AudioBackend {
public:
    // Opens the device; null (with the reason in `error`) when there is none.
    static std::unique_ptr<MixerAudioBackend> open(std::string& error);
    ~MixerAudioBackend() override;

    std::string_view name() const override { return "SDL_mixer"; }
    bool load(AudioClip& clip) override;
    void unload(AudioClip& clip) override;
    VoiceId play(AudioClip& clip, float volume, bool loop) override;
    void setVolume(VoiceId voice, float volume) override;
    void pause(VoiceId voice) override;
    void resume(VoiceId voice) override;
    void stop(VoiceId voice) override;
    bool isPlaying(VoiceId voice) const override;
    bool isPaused(VoiceId voice) const override;
    void setMasterVolume(float volume) override;
    // Starts the voices whose sound has finished decoding.
    void update(float seconds) override;
    // SDL drains a closing device for two buffers' time (46 ms here) after its thread's last
    // wait: a quitting game waited that long for sound nobody hears.
    void leaveToProcessEnd() override;

    // Files at least this large are decoded on a worker thread (bytes).
    static constexpr size_t kDecodeAheadBytes = 256 * 1024;
    // Voices waiting for their sound (tests).
    size_t waitingVoices() const { return waiting_.size(); }

private:
    struct Sound;
    struct Waiting {
        VoiceId voice;
        Sound* sound;
        float volume;
        bool loop;
        bool paused;
    };
    MixerAudioBackend() = default;
    int channelOf(VoiceId voice) const;  // -1 when the voice is not on a channel (ended or waiting)
    Waiting* waitingOf(VoiceId voice);
    const Waiting* waitingOf(VoiceId voice) const;
    // Collects a finished decode; false while it is still running.
    bool settle(Sound& sound, bool wait);
    VoiceId start(Sound& sound, VoiceId voice, float volume, bool loop, bool paused);
    std::vector<VoiceId> channels_;  // the voice each channel was last given
    std::vector<Waiting> waiting_;
    std::vector<Sound*> decoding_;
    uint32_t serial_ = 0;
    bool leftOpen_ = false;
};

}  // namespace tv
