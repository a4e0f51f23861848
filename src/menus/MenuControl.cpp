/*
 * Moves between the menu scenes by name; two of the handlers read the settings store first, one to
 * advance the tutorial and one to choose its target.
 */
#include "menus/MenuControl.h"

#include "menus/MenuUi.h"

#include "platform/store/SettingsStore.h"
#include "settings/GameSettings.h"

namespace tv {

TV_REFLECT(MenuControl) {
    r.op("LoadMissionsScene", &MenuControl::LoadMissionsScene);
    r.op("LoadTroopsScene", &MenuControl::LoadTroopsScene);
    r.op("LoadLoginScene", &MenuControl::LoadLoginScene);
    r.op("LoadSlotsScene", &MenuControl::LoadSlotsScene);
    r.op("LoadSandboxScene", &MenuControl::LoadSandboxScene);
}

void MenuControl::LoadMissionsScene() {
    // Only a press in the main menu at step 5 advances the tutorial; from another scene or at
    // another step the stored value stays as it is.
    if (menus::activeSceneName() == "LoginScene" && SettingsStore::GetInt("TutorialStep") == 5)
        SettingsStore::SetInt("TutorialStep", 6);
    GameSettings::PlaySound("click1");
    menus::loadScene("MissionsScene");
}

void MenuControl::LoadTroopsScene() {
    menus::loadScene("TroopsScene");
}

void MenuControl::LoadLoginScene() {
    // Returns to the missions when LastScene names them, and otherwise to the main menu.
    menus::loadScene(SettingsStore::GetString("LastScene") == "MissionsScene" ? "MissionsScene"
                                                                              : "LoginScene");
}

void MenuControl::LoadSlotsScene() {
    menus::loadScene("SlotsScene");
}

void MenuControl::LoadSandboxScene() {
    GameSettings::PlaySound("click1");
    menus::loadScene("SandboxScene");
}

}  // namespace tv
