/*
 * Sets up the title card from the stored mode and level, then loads the battle after a delay
 * unless the back key leaves first. In versus mode the opponent is worked out here and written to
 * the store, and the banner is then filled from the store.
 */
#include "progression/LoadMissionScript.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Sprite.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/Campaign.h"
#include "settings/GameSettings.h"

#include <algorithm>
#include <string>

namespace tv {

namespace {

// An empty country leaves the flag's picture as it was, but the label is still set.
void showCountry(GameObject* side, const std::string& country) {
    if (!side) return;
    Image* flag = side->GetComponent<Image>();
    if (flag && !country.empty()) flag->sprite = Sprites::load("Prefabs/flags_style1_small/" + country);
    if (GameObject* label = side->find("TextCountry")) {
        if (Text* t = label->GetComponent<Text>()) t->text = GameSettings::CountryName(country);
    }
}

}  // namespace

TV_REFLECT(LoadMissionScript) {
    r.field("textMissionNo", &LoadMissionScript::textMissionNo);
    r.field("VSObject", &LoadMissionScript::VSObject);
    r.field("mapPicture", &LoadMissionScript::mapPicture);
    r.op("LoadScene", &LoadMissionScript::LoadScene);
    r.op("CheckVS", &LoadMissionScript::CheckVS);
    r.op("SetEnemy", &LoadMissionScript::SetEnemy);
}

void LoadMissionScript::Start() {
    if (textMissionNo)
        textMissionNo->text = "MISSION " + std::to_string(SettingsStore::GetInt("ActiveLevel"));
    // LoadScene is queued under this name, and Update cancels it by the same name.
    Invoke("LoadScene", 3.3f);
    // Runs after the mission text is set, because free mode replaces that text.
    CheckVS();
    if (mapPicture) {
        const bool free = SettingsStore::GetInt("VSMode") == 1;
        const int map = campaign::missionNoOf(SettingsStore::GetInt("ActiveLevel"));
        mapPicture->sprite =
            Sprites::load(free ? std::string("Images/Campaign/freemode")
                               : "Images/Missions/SelectedMissions/mission" + std::to_string(map));
    }
}

// The back key returns to the chooser before the battle starts.
void LoadMissionScript::Update() {
    if (!Input::GetKeyDown(Key::Escape)) return;
    const bool free = SettingsStore::GetInt("VSMode") == 1;
    // The timer is cancelled only when the scene change is accepted; otherwise the battle still
    // loads on time.
    if (world().LoadScene(free ? "SandboxScene" : "MissionsScene")) CancelInvoke("LoadScene");
}

void LoadMissionScript::LoadScene() {
    world().LoadScene("MainScene");
}

void LoadMissionScript::CheckVS() {
    const int mode = SettingsStore::GetInt("VSMode");
    // Free mode shows the opponent already in the store; only versus mode chooses one here.
    if (mode == 1) {
        if (textMissionNo) textMissionNo->text = "FREE MODE";
        if (VSObject) VSObject->SetActive(true);
        fillBanner();
    } else if (mode == 2) {
        if (VSObject) VSObject->SetActive(true);
        const int level = SettingsStore::GetInt("ActiveLevel");
        SetEnemy(level);
        // A player never meets their own country: the level is moved back to the country before.
        // Three levels are enough up to 197, but 200 - 3 = 197 is still the last country, so the
        // final levels go back four: 200 becomes 196, index 31.
        if (SettingsStore::GetString("VSEnemy") == SettingsStore::GetString("PlayerFlag"))
            SetEnemy(level < 198 ? level - 3 : level - 4);
        fillBanner();
    } else if (VSObject) {
        VSObject->SetActive(false);
    }
}

void LoadMissionScript::SetEnemy(int activeLevel) {
    const std::string enemy = campaign::versusEnemyOf(activeLevel);
    // Hides the banner that CheckVS has just switched on, so this must run after that. The empty
    // name is stored as well.
    if (enemy.empty() && VSObject) VSObject->SetActive(false);
    SettingsStore::SetString("VSEnemy", enemy);
}

void LoadMissionScript::fillBanner() {
    if (!VSObject) return;
    showCountry(VSObject->find("ImageLeft"), SettingsStore::GetString("PlayerFlag"));
    showCountry(VSObject->find("ImageRight"), SettingsStore::GetString("VSEnemy"));
}

}  // namespace tv
