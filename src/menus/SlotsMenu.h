#pragma once
// The second army-slots controller for the same layout: it works from the full list of troop items
// and does not limit the slots by rank.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/render/Sprite.h"

#include <array>
#include <string>
#include <vector>

namespace tv {

class Text;

class SlotsMenu : public Behaviour {
    TV_COMPONENT(SlotsMenu, Behaviour)

public:
    static constexpr int kSlots = 10;

    std::vector<std::string> AllItems;
    std::vector<std::string> SlotItems;
    std::string tmpTypeName;
    std::string groupName;
    int startNo = 1;
    Color newColor;
    Ref<GameObject> ImageChooseItem1, ImageChooseItem2, ImageChooseItem3, ImageChooseItem4, ImageChooseItem5,
        ImageChooseItem6, ImageChooseItem7, ImageChooseItem8, ImageChooseItem9;
    std::string tmpString;
    Ref<Text> textGold;

    void Start() override;

    void UpdateAddItems();
    void UpdateSlotItems();
    void UpdateAddButtons();
    void AddItem();
    void RemoveItem();
    void SaveSlotItems();
    void RightLeftButton(bool isRight);
    Color GetColor(const std::string& hexColor);
    SpriteRef GetImage(const std::string& typeName);

private:
    std::array<GameObject*, 9> panels() const;
};

}  // namespace tv
