#pragma once
// The menus' rank and experience display: the rank, its insignia and the bar towards the next one.
#include "platform/core/Component.h"

namespace tv {

class Image;
class Text;

class FillExpBarScript : public Behaviour {
    TV_COMPONENT(FillExpBarScript, Behaviour)

public:
    Ref<Text> TextExp;
    Ref<Text> TextPlayerRank;
    Ref<Image> ImageExp;
    Ref<Image> ImageRank;

    void Start() override;
    void UpdateExp();
};

}  // namespace tv
