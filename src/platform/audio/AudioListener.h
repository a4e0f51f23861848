#pragma once
// The ear of the scene (usually on the main camera) and the master volume of all sound:
// 0 silences every voice at once, 1 is full loudness.
#include "platform/core/Component.h"

namespace tv {

class AudioListener : public Behaviour {
    TV_COMPONENT(AudioListener, Behaviour)

public:
    static float volume();
    static void setVolume(float v);
};

}  // namespace tv
