/*
 * Runs the mission menu's title, keys and buttons on top of values shared through SettingsStore.
 * The title is rebuilt from the stored level on each update, so it follows whatever another script
 * writes to ActiveLevel. Starting a mission stores MissionNo and VSMode before the scene is
 * requested. Every scene change goes through leaveTo, which sets leaving_ once the load is
 * accepted and so stops further updates and plays.
 */
#include "progression/MissionsScript.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Text.h"
#include "progression/Campaign.h"
#include "settings/GameSettings.h"

#include <string>

namespace tv {

TV_REFLECT(MissionsScript) {
    r.field("imageFade", &MissionsScript::imageFade);
    r.field("textMission", &MissionsScript::textMission);
    r.field("itemTutorial", &MissionsScript::itemTutorial);
    r.op("Play", &MissionsScript::Play);
    r.op("Back", &MissionsScript::Back);
    r.op("Troops", &MissionsScript::Troops);
    r.op("Team", &MissionsScript::Team);
    r.op("LoadMainScene", &MissionsScript::LoadMainScene);
    r.op("GetMissionNo", &MissionsScript::GetMissionNo);
}

void MissionsScript::Start() {
    Time::setTimeScale(GameSettings::TimeScale);
    // The step moves from 6 to 7 here, so a later visit that finds 7 doesn't show the tutorial
    // item again.
    if (SettingsStore::GetInt("TutorialStep") == 6) {
        if (itemTutorial) itemTutorial->SetActive(true);
        SettingsStore::SetInt("TutorialStep", 7);
    }
}

void MissionsScript::Update() {
    if (leaving_) return;
    // The title names what play would start: the free mode's page, or the chosen level.
    if (Text* t = textMission ? textMission->GetComponent<Text>() : nullptr) {
        const int level = SettingsStore::GetInt("ActiveLevel");
        const bool free =
            (SettingsStore::GetInt("IsLast") == 1 && SettingsStore::GetInt("LastLevel") > 200) ||
            level > campaign::kLevels;
        t->text = free ? "FREE MODE" : "MISSION " + std::to_string(level);
    }
    if (Input::GetKeyDown(Key::Escape)) {
        Back();
    } else if (Input::GetKeyDown(Key::Return) || Input::GetKeyDown(Key::KeypadEnter)) {
        Play();
    }
}

void MissionsScript::GetMissionNo() {
    SettingsStore::SetInt("MissionNo", campaign::missionNoOf(SettingsStore::GetInt("ActiveLevel")));
}

void MissionsScript::Play() {
    if (leaving_) return;
    GetMissionNo();
    const int active = SettingsStore::GetInt("ActiveLevel");
    // Free mode needs either the last page in front (IsLast is 1) with LastLevel past the
    // campaign, or an active level past it; it skips the fade and goes straight to the sandbox.
    if ((SettingsStore::GetInt("IsLast") == 1 && SettingsStore::GetInt("LastLevel") > campaign::kLevels) ||
        active > campaign::kLevels) {
        SettingsStore::SetInt("VSMode", 1);
        GameSettings::PlaySound("click1");
        leaveTo("SandboxScene");
        return;
    }
    SettingsStore::SetInt("VSMode", campaign::vsModeOf(active));
    GameSettings::PlaySound("click1");
    LoadMainScene();
}

void MissionsScript::LoadMainScene() {
    // Shown before the load is tried; leaveTo hides it again if the load is refused.
    if (imageFade) imageFade->SetActive(true);
    leaveTo("GameOpeningScene");
}

void MissionsScript::Back() {
    leaveTo("LoginScene");
}

void MissionsScript::Troops() {
    leaveTo("TroopsScene");
}

void MissionsScript::Team() {
    leaveTo("SlotsScene");
}

// A scene still missing from this build is refused by the loader; the menu then stays usable.
void MissionsScript::leaveTo(const char* scene) {
    if (world().LoadScene(scene)) {
        leaving_ = true;
    } else if (imageFade) {
        imageFade->SetActive(false);
    }
}

}  // namespace tv
