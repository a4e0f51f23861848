#pragma once
// The process's sound: the backend in use, the master volume and the clip cache.
#include "platform/audio/AudioBackend.h"
#include "platform/core/Reflection.h"
#include "platform/core/World.h"

#include <memory>
#include <string_view>

namespace tv {

class RecordingAudioBackend;

class Audio {
public:
    // The backend in use; a recorder until another is installed.
    static AudioBackend& backend();
    // Replaces the backend; clips reload on their next play, the master volume carries over.
    static void setBackend(std::unique_ptr<AudioBackend> backend);
    // The device through SDL_mixer, or, when there is none, silence (a recorder), said once in the log.
    static void openDevice();
    // Headless: a fresh recorder, no device.
    static void openHeadless();
    // The backend as a recorder, or null when sound goes to a device.
    static RecordingAudioBackend* recorder();

    // Shared, cached by path; null when there is no such sound (logged once per path).
    static AudioClipPtr LoadClip(std::string_view resourcePath);
    // Decodes the clip for the current backend if needed; false if it cannot be played.
    static bool prepare(AudioClip& clip);

    static void setMasterVolume(float volume);
    static float masterVolume();

    // Frees every clip and goes back to a fresh recorder (tests, shutdown).
    static void shutdown();
    // The process ends next: sound stops now and the device closes with the process.
    static void endOfProcess();
};

// Lets real time pass for the backend at the end of each frame.
class AudioSystem final : public System {
public:
    void endFrame(World& world) override { Audio::backend().update(world.clock().unscaledDeltaTime); }
};

// Clip fields in data are resource paths: "clip": "Sounds/AllSounds/sndtank"; null for none.
template <>
struct FieldTraits<AudioClipPtr> {
    static void read(AudioClipPtr& v, const nlohmann::json& j, LoadContext& ctx);
};

}  // namespace tv
