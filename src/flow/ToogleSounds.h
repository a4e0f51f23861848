#pragma once
// The menu's sound switch: handler of a toggle control's change event. Sound off mutes every
// channel at once through the master volume and is remembered under "SoundOff".
#include "platform/core/Component.h"

namespace tv {

class ToogleSounds : public Behaviour {
    TV_COMPONENT(ToogleSounds, Behaviour)

public:
    // Shows the stored state on the toggle, without running its change event.
    void Start() override;
    void SoundOnOff();
};

}  // namespace tv
