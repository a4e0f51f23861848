/*
 * Forwards the listener's static volume to Audio's master volume and keeps no copy.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/Audio.h"

namespace tv {

TV_REFLECT(AudioListener) {}

float AudioListener::volume() {
    return Audio::masterVolume();
}
void AudioListener::setVolume(float v) {
    Audio::setMasterVolume(v);
}

}  // namespace tv
