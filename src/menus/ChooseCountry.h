#pragma once
// The first-start country chooser: choosing a country names the player "Player" and sets the flag.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace tv {

class Dropdown;
class Image;
class Text;

class ChooseCountry : public Behaviour {
    TV_COMPONENT(ChooseCountry, Behaviour)

public:
    Ref<Text> textCounty;
    Ref<Image> imageCounty;
    Ref<Dropdown> dropdownCounty;
    Ref<GameObject> tutorialObject1, tutorialObject2;

    void OnEnable() override;
    void OnCountryValueChanged();
};

}  // namespace tv
