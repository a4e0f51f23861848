/*
 * Sets up a free battle: the map, the enemy's country and the enemy's troops. Start rebuilds the
 * lists from the settings store and draws the screen; after that the map, flag and troop handlers
 * change the choice, redraw and write it back. The troop side shares itemList: UpdateAddButtons
 * and UpdateSlotButtons both draw from it, and the latter also saves it. ForwardButton stores the
 * final choice and leaves for the battle.
 */
#include "menus/SandboxManager.h"

#include "menus/MenuUi.h"

#include "platform/render/Sprite.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "settings/GameSettings.h"

#include <algorithm>

namespace tv {

TV_REFLECT(SandboxManager) {
    r.field("countryList", &SandboxManager::countryList);
    r.field("mapList", &SandboxManager::mapList);
    r.field("mapNo", &SandboxManager::mapNo);
    r.field("drpFlags", &SandboxManager::drpFlags);
    r.field("imageFlag", &SandboxManager::imageFlag);
    r.field("imageMap", &SandboxManager::imageMap);
    r.field("textMap", &SandboxManager::textMap);
    r.field("itemList", &SandboxManager::itemList);
    r.field("buttonItems", &SandboxManager::buttonItems);
    r.field("buttonSlots", &SandboxManager::buttonSlots);
    r.op("ForwardButton", &SandboxManager::ForwardButton);
    r.op("BackButton", &SandboxManager::BackButton);
    r.op("SwitchMapRight", &SandboxManager::SwitchMapRight);
    r.op("SwitchMapLeft", &SandboxManager::SwitchMapLeft);
    r.op("UpdateFlag", &SandboxManager::UpdateFlag);
    r.op("AddEnemyItem", &SandboxManager::AddEnemyItem);
    r.op("RemoveEnemyItem", &SandboxManager::RemoveEnemyItem);
}

namespace {

bool holds(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// The rfind call at position 0 is a prefix test: "Map3" becomes
// "Images/Missions/SelectedMissions/mission3", while a name without the prefix is used unchanged.
std::string mapPicture(const std::string& map) {
    std::string name = map;
    if (name.rfind("Map", 0) == 0) name = "mission" + name.substr(3);
    return "Images/Missions/SelectedMissions/" + name;
}

}  // namespace

void SandboxManager::Start() {
    countryList = GameSettings::GetCountryList();
    // The player's own country is left out, so the stored EnemyFlagNo counts positions in this
    // shortened list.
    std::erase(countryList, SettingsStore::GetString("PlayerFlag"));
    if (drpFlags) {
        drpFlags->ClearOptions();
        menus::addCountryOptions(drpFlags.get(), countryList);
    }
    itemList.clear();
    // Must run before UpdateSlotButtons, which saves itemList: with the list still empty, the
    // stored slots would be blanked.
    GetItemList();
    mapList.clear();
    for (int i = 1; i <= kMaps; ++i) mapList.push_back("Map" + std::to_string(i));
    UpdateAddButtons();
    UpdateSlotButtons();
    // Comes after the lists are filled, because it indexes mapList and selects among the options
    // added above.
    GetMapAndCountry();
}

void SandboxManager::GetItemList() {
    for (int i = 1; i <= kSlots; ++i) {
        std::string item = SettingsStore::GetString("EnemySlot" + std::to_string(i));
        // Empty slots are skipped, so items close up: with only slots 1 and 3 filled, the list
        // holds two items.
        if (!item.empty()) itemList.push_back(std::move(item));
    }
}

// Needs mapNo to be a valid index of mapList; the callers bring it into range first, as nothing is
// checked here.
void SandboxManager::showMap() {
    const std::string& map = mapList[size_t(mapNo)];
    if (imageMap) imageMap->sprite = Sprites::load(mapPicture(map));
    if (textMap) textMap->text = map;
}

void SandboxManager::GetMapAndCountry() {
    // A stored map outside the list would index past it; such a value falls back to the first map.
    mapNo = SettingsStore::GetInt("VSMapNo");
    if (mapNo < 0 || mapNo >= int(mapList.size())) mapNo = 0;
    showMap();
    if (drpFlags) {
        drpFlags->setValue(SettingsStore::GetInt("EnemyFlagNo"));
        UpdateFlag();
    }
}

void SandboxManager::SwitchMapRight() {
    // Steps past the last map to 0. MissionNo counts from 1, so index 0 is stored as mission 1.
    mapNo = mapNo + 1 >= kMaps ? 0 : mapNo + 1;
    showMap();
    SettingsStore::SetInt("VSMapNo", mapNo);
    SettingsStore::SetInt("MissionNo", mapNo + 1);
}

void SandboxManager::SwitchMapLeft() {
    mapNo = mapNo - 1 < 0 ? kMaps - 1 : mapNo - 1;
    showMap();
    SettingsStore::SetInt("VSMapNo", mapNo);
    SettingsStore::SetInt("MissionNo", mapNo + 1);
}

void SandboxManager::UpdateFlag() {
    if (!drpFlags) return;
    const int v = drpFlags->value();
    const auto& options = drpFlags->options;
    // The option's text is the flag name, not the label the player reads, and it also names the
    // picture.
    if (imageFlag && v >= 0 && size_t(v) < options.size())
        imageFlag->sprite = Sprites::load("Prefabs/flags_style1_small/" + options[size_t(v)].text);
    SettingsStore::SetInt("EnemyFlagNo", v);
}

void SandboxManager::AddEnemyItem() {
    if (itemList.size() >= size_t(kSlots)) return;
    if (!menus::selectedObject()) return;
    const std::string n = menus::troopOfPressed();
    if (!n.empty() && !holds(itemList, n)) itemList.push_back(n);
    UpdateAddButtons();
    UpdateSlotButtons();
}

void SandboxManager::RemoveEnemyItem() {
    if (itemList.empty() || !menus::selectedObject()) return;
    // A press without a troop name gives an empty string, which removes nothing, as empty names
    // are kept out of itemList.
    std::erase(itemList, menus::troopOfPressed());
    UpdateAddButtons();
    UpdateSlotButtons();
}

void SandboxManager::UpdateAddButtons() {
    if (!buttonItems) return;
    for (GameObject* entry : buttonItems->children()) {
        // Both states are set in full, so a troop taken off the list gets its button and colours
        // back.
        const bool in = holds(itemList, menus::textTypeOf(entry));
        GameObject* add = entry->find("ButtonAdd");
        if (Button* b = add ? add->GetComponent<Button>() : nullptr) b->setInteractable(!in);
        Image* plus = menus::imageOf(add, "ImagePlus");
        if (in) {
            menus::tint(plus, "#6F6F6F");
        } else if (plus) {
            plus->color = Color::white();
        }
        menus::tint(menus::imageOf(entry, "ImageSq"), in ? "#575147" : "#D4C1A0");
    }
}

void SandboxManager::UpdateSlotButtons() {
    if (buttonSlots) {
        for (GameObject* frame : buttonSlots->children()) {
            // Children without "Button" in their name are not slot frames and keep their content;
            // the frames are emptied before the list is drawn again.
            if (frame->name().find("Button") == std::string::npos) continue;
            menus::show(frame->find("ImageSq"), false);
            menus::show(frame->find("ButtonRemove"), false);
            menus::setTroopText(frame, {});
        }
        for (size_t k = 0; k < itemList.size(); ++k) {
            // Item k goes to child k + 1: the first item fills the second child, and child 0 gets
            // none.
            GameObject* frame = buttonSlots->child(k + 1);
            if (!frame) break;
            menus::setTroopText(frame, itemList[k]);
            if (GameObject* sq = frame->find("ImageSq")) {
                sq->SetActive(true);
                if (Image* img = sq->GetComponent<Image>()) img->sprite = GameSettings::GetImage(itemList[k]);
            }
            menus::show(frame->find("ButtonRemove"), true);
        }
    }
    SaveSlotItems();
}

void SandboxManager::SaveSlotItems() {
    // Blanking the slots first removes leftovers: when three items become two, EnemySlot3 would
    // otherwise keep its old item, and GetItemList would read it back at the next Start.
    for (int i = 1; i <= kSlots; ++i) SettingsStore::SetString("EnemySlot" + std::to_string(i), "");
    for (size_t k = 0; k < itemList.size() && k < size_t(kSlots); ++k)
        SettingsStore::SetString("EnemySlot" + std::to_string(k + 1), itemList[k]);
}

void SandboxManager::ForwardButton() {
    if (drpFlags) {
        const int v = drpFlags->value();
        const auto& options = drpFlags->options;
        SettingsStore::SetString("VSEnemy",
                                 v >= 0 && size_t(v) < options.size() ? options[size_t(v)].text : "");
    }
    // Stored here as well because a player may never switch maps: GetMapAndCountry sets mapNo
    // without writing MissionNo or a corrected VSMapNo.
    SettingsStore::SetInt("VSMapNo", mapNo);
    SettingsStore::SetInt("MissionNo", mapNo + 1);
    // The sandbox is also open from the main menu, where no mission has set the mode.
    SettingsStore::SetInt("VSMode", 1);
    menus::loadSceneOr("GameOpeningScene", "MainScene");
}

void SandboxManager::BackButton() {
    menus::loadScene("MissionsScene");
}

}  // namespace tv
