#pragma once
// A flag's waving: shows its children one at a time, each for activationDelay seconds, round and
// round for as long as the object lives.
#include "platform/core/Component.h"

namespace tv {

class FlagMaskScript : public Behaviour {
    TV_COMPONENT(FlagMaskScript, Behaviour)

public:
    float activationDelay = 0.1f;

    void Start() override;

private:
    Task ActivateChildren();
};

}  // namespace tv
