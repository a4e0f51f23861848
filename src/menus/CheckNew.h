#pragma once
// The new-troop badge: stays shown only while "NewItem" is 1.
#include "platform/core/Component.h"

namespace tv {

class CheckNew : public Behaviour {
    TV_COMPONENT(CheckNew, Behaviour)

public:
    void Start() override;
};

}  // namespace tv
