#pragma once
// The navigation buttons shared by the menu scenes.
#include "platform/core/Component.h"

namespace tv {

class MenuControl : public Behaviour {
    TV_COMPONENT(MenuControl, Behaviour)

public:
    void LoadMissionsScene();
    void LoadTroopsScene();
    void LoadLoginScene();
    void LoadSlotsScene();
    // Ours: the sandbox, for a player who wants a free battle from the main menu.
    void LoadSandboxScene();
};

}  // namespace tv
