#pragma once
// Kept by name only, so that effect assets carrying it still load; it does nothing.
#include "platform/core/Component.h"

namespace tv {

class ObjectMoving : public Behaviour {
    TV_COMPONENT(ObjectMoving, Behaviour)
};

}  // namespace tv
