#pragma once
// The headless backend: plays nothing, keeps every call for tests, and ends voices when their
// clip's length of real time has passed.
#include "platform/audio/AudioBackend.h"

#include <map>
#include <string>
#include <vector>

namespace tv {

struct AudioCall {
    enum class Op { Play, Volume, Pause, Resume, Stop, Master };
    Op op;
    std::string clip;  // resource path of the voice's clip; empty for Master
    float volume = 0;  // Play and Volume: the voice's volume; Master: the master volume
    bool loop = false;
    VoiceId voice = 0;
};

class RecordingAudioBackend final : public AudioBackend {
public:
    std::string_view name() const override { return "recording"; }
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
    void update(float seconds) override;

    const std::vector<AudioCall>& calls() const { return calls_; }
    std::vector<AudioCall> plays() const;  // the Play calls only
    void clearCalls() { calls_.clear(); }
    float masterVolume() const { return master_; }
    // The voice's current volume, or -1 when it has ended.
    float voiceVolume(VoiceId voice) const;
    int activeVoices() const;

private:
    struct Voice {
        std::string clip;
        float volume = 1;
        bool loop = false;
        bool paused = false;
        float remaining = 0;
    };
    void record(AudioCall::Op op, VoiceId voice, float volume = 0, bool loop = false);
    std::vector<AudioCall> calls_;
    std::map<VoiceId, Voice> voices_;
    VoiceId next_ = 1;
    float master_ = 1;
};

}  // namespace tv
