#pragma once
// The guided first game over the main menu: shows the hint of the stored "TutorialStep" and lets
// only the buttons of that step be pressed.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

#include <string>

namespace tv {

class Button;

class TutorialScript : public Behaviour {
    TV_COMPONENT(TutorialScript, Behaviour)

public:
    Ref<GameObject> TotorialTextProfile, TotorialTextEditTroops, TotorialTextEditTeam, TotorialTextReady,
        TotorialTextEditName, TotorialTextEditCountry;
    Ref<Button> btnSaveName, btnSaveCountry;
    Ref<GameObject> buttonTroops, buttonTeam, buttonMissions, buttonProfile, buttonPlayerName,
        buttonPlayerCountry, buttonCloseProfile;

    void Start() override;

    void AddButtonListeners();
    void ButonaTiklandi(const std::string& butonAdi);
    void IncreaseStep();
    void UpdateTutorialStatus();
};

}  // namespace tv
