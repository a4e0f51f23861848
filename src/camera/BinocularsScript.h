#pragma once
// The glance buttons: for 1 s of game time the camera follows the unit of one side nearest to it,
// with the goal 4.6 towards the player's side of the screen, then stays where it is. A glance
// shows no close button and leaves the zoom alone.
#include "platform/core/Component.h"

#include <string>

namespace tv {

class BinocularsScript : public Behaviour {
    TV_COMPONENT(BinocularsScript, Behaviour)

public:
    std::string trgt;
    Ref<GameObject> target;

    void FocusLeft();
    void FocusRight();
    void StopFocus();

private:
    void glance(const char* tag, float offsetX);
};

}  // namespace tv
