#pragma once
// A test-only object: it hides itself unless test mode is on.
#include "platform/core/Component.h"

namespace tv {

class EnableIfTest : public Behaviour {
    TV_COMPONENT(EnableIfTest, Behaviour)

public:
    void Start() override;
};

}  // namespace tv
