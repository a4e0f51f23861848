#pragma once
// Keeps its object alive across scene changes. The first one of a run stays for the whole run;
// copies placed in scenes visited later remove themselves as soon as they are created.
#include "platform/core/Component.h"

namespace tv {

class DontDestroy : public Behaviour {
    TV_COMPONENT(DontDestroy, Behaviour)

public:
    static inline Ref<DontDestroy> instance;

    void Awake() override;
};

}  // namespace tv
