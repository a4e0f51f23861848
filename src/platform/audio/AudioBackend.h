#pragma once
// What plays sounds: SDL_mixer on a device, or a recorder that plays nothing and keeps every call.
// Voice volumes are 0..1 per voice (values above 1 are asked for by loud one-shots; a device may cap
// them); the master volume scales every voice.
#include "platform/audio/AudioClip.h"

#include <cstdint>
#include <string_view>

namespace tv {

using VoiceId = uint32_t;  // 0 is no voice

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual std::string_view name() const = 0;
    // Decodes the clip's file into clip.handle and sets clip.length. False if it cannot be read.
    virtual bool load(AudioClip& clip) = 0;
    virtual void unload(AudioClip& clip) = 0;
    virtual VoiceId play(AudioClip& clip, float volume, bool loop) = 0;
    virtual void setVolume(VoiceId voice, float volume) = 0;
    virtual void pause(VoiceId voice) = 0;
    virtual void resume(VoiceId voice) = 0;
    virtual void stop(VoiceId voice) = 0;
    // False once the voice has ended, was stopped, or while it is paused.
    virtual bool isPlaying(VoiceId voice) const = 0;
    virtual bool isPaused(VoiceId voice) const = 0;
    virtual void setMasterVolume(float volume) = 0;
    // Real time passing (the recorder ends voices by their clip's length).
    virtual void update(float /*seconds*/) {}
    // The process is ending: silence at once, and leave the device to the system when the backend
    // goes rather than waiting for it to drain.
    virtual void leaveToProcessEnd() {}
};

}  // namespace tv
