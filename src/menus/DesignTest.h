#pragma once
// Recolours the double-reward button by the remote setting "DoubleButtonType".
#include "platform/core/Component.h"

namespace tv {

class Image;
class Text;

class DesignTest : public Behaviour {
    TV_COMPONENT(DesignTest, Behaviour)

public:
    Ref<Text> btnText;
    Ref<Image> btnImage;

    void Start() override;
};

}  // namespace tv
