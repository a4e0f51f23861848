/*
 * Walks a new player through a fixed series of steps whose number is kept in the settings as
 * "TutorialStep". Start does its work only in LoginScene: it attaches click listeners, then shows
 * the state of the stored step. A click whose button name fits the step raises the number and
 * refreshes hints and buttons. The step is read from the settings afresh on each use, so no copy
 * in the object can go stale.
 */
#include "menus/TutorialScript.h"

#include "menus/MenuUi.h"

#include "platform/core/World.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"

namespace tv {

TV_REFLECT(TutorialScript) {
    r.field("TotorialTextProfile", &TutorialScript::TotorialTextProfile);
    r.field("TotorialTextEditTroops", &TutorialScript::TotorialTextEditTroops);
    r.field("TotorialTextEditTeam", &TutorialScript::TotorialTextEditTeam);
    r.field("TotorialTextReady", &TutorialScript::TotorialTextReady);
    r.field("TotorialTextEditName", &TutorialScript::TotorialTextEditName);
    r.field("TotorialTextEditCountry", &TutorialScript::TotorialTextEditCountry);
    r.field("btnSaveName", &TutorialScript::btnSaveName);
    r.field("btnSaveCountry", &TutorialScript::btnSaveCountry);
    r.field("buttonTroops", &TutorialScript::buttonTroops);
    r.field("buttonTeam", &TutorialScript::buttonTeam);
    r.field("buttonMissions", &TutorialScript::buttonMissions);
    r.field("buttonProfile", &TutorialScript::buttonProfile);
    r.field("buttonPlayerName", &TutorialScript::buttonPlayerName);
    r.field("buttonPlayerCountry", &TutorialScript::buttonPlayerCountry);
    r.field("buttonCloseProfile", &TutorialScript::buttonCloseProfile);
    r.op("ButonaTiklandi", &TutorialScript::ButonaTiklandi);
    r.op("IncreaseStep", &TutorialScript::IncreaseStep);
    r.op("UpdateTutorialStatus", &TutorialScript::UpdateTutorialStatus);
}

void TutorialScript::Start() {
    if (menus::activeSceneName() != "LoginScene") return;
    AddButtonListeners();
    UpdateTutorialStatus();
}

void TutorialScript::AddButtonListeners() {
    const Ref<TutorialScript> self(this);
    auto listen = [&self](Button* b) {
        if (!b) return;
        // The name is copied when the listener is added, so the click is matched by the name the
        // button had then. The Ref is tested at click time before it is used.
        b->onClick.AddListener([self, name = b->gameObject().name()] {
            if (self) self->ButonaTiklandi(name);
        });
    };
    // Only the buttons shown now: the profile's are added through their own fields below.
    for (Button* b : world().FindObjectsOfType<Button>()) listen(b);
    // The test for inactive keeps a button that the loop has already covered from getting a second
    // listener.
    if (btnSaveName && !btnSaveName->gameObject().activeInHierarchy()) listen(btnSaveName.get());
    if (btnSaveCountry && !btnSaveCountry->gameObject().activeInHierarchy()) listen(btnSaveCountry.get());
}

void TutorialScript::ButonaTiklandi(const std::string& butonAdi) {
    const int step = SettingsStore::GetInt("TutorialStep");
    // Each name counts at one step only, so pressing ButtonProfile again at step 1 changes
    // nothing.
    if ((butonAdi == "ButtonProfile" && step == 0) || (butonAdi == "ButtonSaveName" && step == 1) ||
        (butonAdi == "ButtonSaveCountry" && step == 2)) {
        IncreaseStep();
        UpdateTutorialStatus();
    }
}

void TutorialScript::IncreaseStep() {
    // There is no upper bound: going from 5 to 6 leaves the range UpdateTutorialStatus treats as
    // the tutorial, which ends it.
    SettingsStore::SetInt("TutorialStep", SettingsStore::GetInt("TutorialStep") + 1);
}

void TutorialScript::UpdateTutorialStatus() {
    const int step = SettingsStore::GetInt("TutorialStep");
    menus::show(TotorialTextProfile, step == 0);
    menus::show(TotorialTextEditName, step == 1);
    menus::show(TotorialTextEditCountry, step == 2);
    menus::show(TotorialTextEditTroops, step == 3);
    menus::show(TotorialTextEditTeam, step == 4);
    menus::show(TotorialTextReady, step == 5);
    // Outside 0 to 5 no hint shows and the buttons below are all enabled. At step 3, troops and
    // close are enabled while team and missions stay off.
    const bool during = step >= 0 && step <= 5;
    auto allow = [](const Ref<GameObject>& go, bool on) {
        if (Button* b = menus::buttonOf(go.get())) b->setInteractable(on);
    };
    allow(buttonTroops, !during || step >= 3);
    allow(buttonTeam, !during || step >= 4);
    allow(buttonMissions, !during || step >= 5);
    allow(buttonProfile, true);
    allow(buttonPlayerName, true);
    allow(buttonPlayerCountry, !during || step >= 2);
    // Stays off through steps 0 to 2, until saving the country has raised the step to 3.
    allow(buttonCloseProfile, !during || step >= 3);
}

}  // namespace tv
