#pragma once
// One troop button of the troops menu: locked until the campaign wins the mission printed on its
// "TextRank", then available to take, then owned for good.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Types.h"
#include "platform/ui/UITypes.h"

#include <string>
#include <string_view>

namespace tv {

class ItemButtonScript : public Behaviour {
    TV_COMPONENT(ItemButtonScript, Behaviour)

public:
    enum class ButtonStatus { Unlocked = 0, Locked = 1, Open = 2 };

    Ref<GameObject> target;
    Color newColor;
    Color passiveColor;
    ButtonStatus status = ButtonStatus::Locked;
    std::string price;
    std::string itemName;

    // The "TextRank" of a type that no mission has to open (mission 0): "Mission 0" would name a
    // mission that does not exist.
    static constexpr std::string_view kFromTheStart = "Available";

    void Awake() override;
    void Start() override;

    void PrepareButton();
    void UpdateButtonStatus();
    void UnlockButton();
};

TV_ENUM_NAMES(ItemButtonScript::ButtonStatus, "Unlocked", "Locked", "Open");

}  // namespace tv
