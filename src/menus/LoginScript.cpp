/*
 * Opens the missions scene by name when the reflected operation Missions runs.
 */
#include "menus/LoginScript.h"

#include "menus/MenuUi.h"

namespace tv {

TV_REFLECT(LoginScript) {
    r.op("Missions", &LoginScript::Missions);
}

void LoginScript::Missions() {
    menus::loadScene("MissionsScene");
}

}  // namespace tv
