#pragma once
// The side's emblem on a transport vehicle, the child "Arma": shows the flag of its side's country
// and sits just in front of (player) or behind (enemy) the hull.
#include "platform/core/Component.h"

namespace tv {

class ArmaScript : public Behaviour {
    TV_COMPONENT(ArmaScript, Behaviour)

public:
    static constexpr const char* kFlagFolder = "Prefabs/flags_style1_small/";
    void Start() override;
};

}  // namespace tv
