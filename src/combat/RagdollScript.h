#pragma once
// The body a soldier leaves when it dies: it falls where the soldier stood and goes after 7 s.
#include "platform/core/Component.h"

namespace tv {

class RagdollScript : public Behaviour {
    TV_COMPONENT(RagdollScript, Behaviour)

public:
    static constexpr float kLifetime = 7;

    void Start() override;
    void Destroy();
};

}  // namespace tv
