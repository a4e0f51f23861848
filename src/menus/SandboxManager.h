#pragma once
// The sandbox: the player composes the enemy's army (up to ten troop types, one of each), picks
// the enemy's country and one of the twenty maps, and starts the battle.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

#include <string>
#include <vector>

namespace tv {

class Dropdown;
class Image;
class Text;

class SandboxManager : public Behaviour {
    TV_COMPONENT(SandboxManager, Behaviour)

public:
    static constexpr int kSlots = 10;
    static constexpr int kMaps = 20;

    std::vector<std::string> countryList;
    std::vector<std::string> mapList;
    int mapNo = 0;
    Ref<Dropdown> drpFlags;
    Ref<Image> imageFlag;
    Ref<Image> imageMap;
    Ref<Text> textMap;
    std::vector<std::string> itemList;
    Ref<GameObject> buttonItems;
    Ref<GameObject> buttonSlots;

    void Start() override;

    void ForwardButton();
    void BackButton();
    void SwitchMapRight();
    void SwitchMapLeft();
    void UpdateFlag();
    void AddEnemyItem();
    void RemoveEnemyItem();
    void GetItemList();
    void UpdateAddButtons();
    void UpdateSlotButtons();
    void SaveSlotItems();
    void GetMapAndCountry();

private:
    void showMap();
};

}  // namespace tv
