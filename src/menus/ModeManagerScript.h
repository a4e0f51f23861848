#pragma once
// A small mode-choice screen: both modes lead to the missions, back leads to the main menu.
#include "platform/core/Component.h"

namespace tv {

class ModeManagerScript : public Behaviour {
    TV_COMPONENT(ModeManagerScript, Behaviour)

public:
    void Singleplayer();
    void Multiplayer();
    void Back();
};

}  // namespace tv
