#pragma once
// On each tutorial hint of the battle: the hints show only in level 1, and never on the map piece
// of the enemy's home base.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace tv {

class MainTutorialActive : public Behaviour {
    TV_COMPONENT(MainTutorialActive, Behaviour)

public:
    void Awake() override;
    void Start() override;

    static GameObject* GetRootParent(GameObject* obj);
};

}  // namespace tv
