#pragma once
// The missions button of the main menu.
#include "platform/core/Component.h"

namespace tv {

class LoginScript : public Behaviour {
    TV_COMPONENT(LoginScript, Behaviour)

public:
    void Missions();
};

}  // namespace tv
