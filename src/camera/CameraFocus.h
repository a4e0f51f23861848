#pragma once
// The two jump buttons: follow the next own unit to the right (more than 5 ahead of the view) or to
// the left (more than 10 behind it). Each button shows only while such a unit exists, checked
// every 3 s, and hides itself once used.
#include "platform/core/Component.h"

namespace tv {

class CameraFocus : public Behaviour {
    TV_COMPONENT(CameraFocus, Behaviour)

public:
    Ref<GameObject> buttonRight;
    Ref<GameObject> buttonLeft;

    void Start() override;
    void CheckSoldier();
    GameObject* FindRight() const;
    GameObject* FindLeft() const;
    void MoveRight();
    void MoveLeft();
};

}  // namespace tv
