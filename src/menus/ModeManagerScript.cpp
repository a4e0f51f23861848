/*
 * Each handler only asks for a scene by name; no record of the chosen mode is written here, so
 * both choices leave the same state behind.
 */
#include "menus/ModeManagerScript.h"

#include "menus/MenuUi.h"

namespace tv {

TV_REFLECT(ModeManagerScript) {
    r.op("Singleplayer", &ModeManagerScript::Singleplayer);
    r.op("Multiplayer", &ModeManagerScript::Multiplayer);
    r.op("Back", &ModeManagerScript::Back);
}

void ModeManagerScript::Singleplayer() {
    menus::loadScene("MissionsScene");
}

void ModeManagerScript::Multiplayer() {
    menus::loadScene("MissionsScene");
}

void ModeManagerScript::Back() {
    menus::loadScene("LoginScene");
}

}  // namespace tv
