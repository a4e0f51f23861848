#pragma once
// Shows the stored "VersionNo" in the first text element below its object.
#include "platform/core/Component.h"

namespace tv {

class Text;

class GetVersion : public Behaviour {
    TV_COMPONENT(GetVersion, Behaviour)

public:
    Ref<Text> txtVersion;

    void Start() override;
};

}  // namespace tv
