#pragma once
// Remembers the menu scene it sits in under "LastScene", for the back buttons.
#include "platform/core/Component.h"

namespace tv {

class SaveSceneName : public Behaviour {
    TV_COMPONENT(SaveSceneName, Behaviour)

public:
    void Start() override;
};

}  // namespace tv
