#pragma once
// The main menu's controller: the player's name and flag, and the profile, settings, about-game
// and reset panels.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace tv {

class Button;
class Dropdown;
class Image;
class InputField;
class Text;

class LoginSceneScript : public Behaviour {
    TV_COMPONENT(LoginSceneScript, Behaviour)

public:
    Ref<GameObject> PanelSettings, PanelAboutGame, PanelProfile, PanelReset;
    Ref<Dropdown> dropdownCountry;
    Ref<GameObject> ImgEditName, ImgEditCountry;
    Ref<Text> TextPlayerCountry;
    Ref<InputField> InputPlayerName;
    Ref<Dropdown> DropdownCountry;
    Ref<Image> imageFlagEdit, imageFlagMain;
    Ref<GameObject> FlagObject, FlagObject2;
    Ref<Button> btnAboutGame;
    // Ours: the first-start chooser (shown while no country is chosen), the name and country
    // texts of the main screen and the profile, the version label and the profile's flag.
    Ref<GameObject> panelChooseCountry;
    Ref<Text> textProfileName, textCountryName, textVersion;
    Ref<Image> profileFlagImage;

    void Start() override;

    void ShowHideSettings();
    void ShowHideAboutGame();
    void ShowHideProfile();
    void EditName();
    void EditCountry();
    void SaveName();
    void SaveCountry();
    void ShowResetPanel();
    void HideResetPanel();
    void ResetGame();
    void GetCountryList();
    void GetSettings();
    // Ours: the back key closes the topmost open panel; with none open it does nothing.
    void Back();
};

}  // namespace tv
