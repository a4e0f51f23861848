#pragma once
// Quits the game while the back key (Escape) is held.
#include "platform/core/Component.h"

namespace tv {

class Exit : public Behaviour {
    TV_COMPONENT(Exit, Behaviour)

public:
    void Update() override;
};

}  // namespace tv
