#pragma once
// When its scene starts, lets go of the cached pictures nothing uses any more (the last scene's).
#include "platform/core/Component.h"

namespace tv {

class MemoryCleaner : public Behaviour {
    TV_COMPONENT(MemoryCleaner, Behaviour)

public:
    void Start() override;
};

}  // namespace tv
