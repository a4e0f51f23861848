#pragma once
// The army-slots controller: owned troops go into the ten deployment slots, as many as the rank
// allows; the filled slots always come first in "Slot1" … "Slot10".
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

#include <string>
#include <vector>

namespace tv {

class Button;

class SlotSceneControl : public Behaviour {
    TV_COMPONENT(SlotSceneControl, Behaviour)

public:
    static constexpr int kSlots = 10;

    std::vector<std::string> SlotItems;
    Ref<GameObject> TextTutorial;
    Ref<GameObject> itemTutorialBack;

    void Start() override;

    void LoadSlots();
    void UpdateAddButtons();
    void DisableAddButton(Button* btn);
    void InactiveButton(GameObject* btn);
    void ActivateButton(GameObject* btn);
    void AddItem();
    void RemoveItem();
    void UpdateSlotItems();

private:
    GameObject* frames() const;
    void showFrame(size_t k, const std::string& item);
};

}  // namespace tv
