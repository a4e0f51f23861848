#pragma once
// Kept by name only, so that effect assets carrying it still load; it does nothing.
#include "platform/core/Component.h"

namespace tv {

class FireScript : public Behaviour {
    TV_COMPONENT(FireScript, Behaviour)
};

}  // namespace tv
