#pragma once
// Sounds on the audio device through SDL_mixer: one mixer channel per voice.
#include "platform/audio/AudioBackend.h"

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

private:
    MixerAudioBackend() = default;
    int channelOf(VoiceId voice) const;  // -1 when the voice is no longer on its channel
    std::vector<VoiceId> channels_;      // the voice each channel was last given
    uint32_t serial_ = 0;
};

}  // namespace tv
