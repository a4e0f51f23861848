#pragma once
// A machine part that looks burnt once the machine is a wreck: its sprite is swapped for
// `burntSprite` (a resource path) when the wreck is shown.
#include "platform/core/Component.h"

#include <string>

namespace tv {

class WreckSprite : public Behaviour {
    TV_COMPONENT(WreckSprite, Behaviour)

public:
    std::string burntSprite;

    void ShowWreck();
};

}  // namespace tv
