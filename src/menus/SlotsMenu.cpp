/*
 * Divides the troop names between two lists, AllItems for those still free and SlotItems for those
 * chosen. Start fills the first from the unit table and moves the stored troops to the second;
 * AddItem and RemoveItem then move one name across, save the slots and redraw. When the redraw
 * steps run together, UpdateAddButtons comes last, because it overrides the visibility set by
 * UpdateAddItems with ownership and slot membership. RightLeftButton turns the pages with the same
 * redraw and leaves both lists alone.
 */
#include "menus/SlotsMenu.h"

#include "menus/MenuUi.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "settings/GameSettings.h"
#include "settings/table/Units.h"

#include <algorithm>

namespace tv {

TV_REFLECT(SlotsMenu) {
    r.field("AllItems", &SlotsMenu::AllItems);
    r.field("SlotItems", &SlotsMenu::SlotItems);
    r.field("startNo", &SlotsMenu::startNo);
    r.field("ImageChooseItem1", &SlotsMenu::ImageChooseItem1);
    r.field("ImageChooseItem2", &SlotsMenu::ImageChooseItem2);
    r.field("ImageChooseItem3", &SlotsMenu::ImageChooseItem3);
    r.field("ImageChooseItem4", &SlotsMenu::ImageChooseItem4);
    r.field("ImageChooseItem5", &SlotsMenu::ImageChooseItem5);
    r.field("ImageChooseItem6", &SlotsMenu::ImageChooseItem6);
    r.field("ImageChooseItem7", &SlotsMenu::ImageChooseItem7);
    r.field("ImageChooseItem8", &SlotsMenu::ImageChooseItem8);
    r.field("ImageChooseItem9", &SlotsMenu::ImageChooseItem9);
    r.field("textGold", &SlotsMenu::textGold);
    r.op("UpdateAddItems", &SlotsMenu::UpdateAddItems);
    r.op("UpdateSlotItems", &SlotsMenu::UpdateSlotItems);
    r.op("UpdateAddButtons", &SlotsMenu::UpdateAddButtons);
    r.op("AddItem", &SlotsMenu::AddItem);
    r.op("RemoveItem", &SlotsMenu::RemoveItem);
    r.op("SaveSlotItems", &SlotsMenu::SaveSlotItems);
    r.op("RightLeftButton", &SlotsMenu::RightLeftButton);
}

namespace {

bool holds(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

// Panel n sits at index n - 1, the order that startNo relies on.
std::array<GameObject*, 9> SlotsMenu::panels() const {
    return {ImageChooseItem1.get(), ImageChooseItem2.get(), ImageChooseItem3.get(),
            ImageChooseItem4.get(), ImageChooseItem5.get(), ImageChooseItem6.get(),
            ImageChooseItem7.get(), ImageChooseItem8.get(), ImageChooseItem9.get()};
}

void SlotsMenu::Start() {
    AllItems.clear();
    SlotItems.clear();
    // The troop items in catalogue order: the unit table's rows that have an item name.
    for (const UnitRow& row : unitRows()) {
        if (!row.itemName.empty()) AllItems.emplace_back(row.itemName);
    }
    for (int i = 1; i <= kSlots; ++i) {
        const std::string item = SettingsStore::GetString("Slot" + std::to_string(i));
        if (item.empty()) continue;
        // Taking the name out of AllItems keeps it from being in both lists. A stored name that
        // the table lacks still gets its slot, as erasing an absent name changes nothing.
        std::erase(AllItems, item);
        SlotItems.push_back(item);
    }
    UpdateAddItems();
    UpdateSlotItems();
    UpdateAddButtons();
}

// Looks at AllItems only; whether the troop is owned is applied later by UpdateAddButtons.
void SlotsMenu::UpdateAddItems() {
    for (GameObject* entry : world().FindGameObjectsWithTag("buttonitem", true)) {
        menus::show(entry->find("ButtonAdd"), holds(AllItems, menus::textTypeOf(entry)));
    }
}

void SlotsMenu::UpdateSlotItems() {
    GameObject* frames = world().Find("ImageSlots");
    if (!frames) return;
    for (GameObject* frame : frames->children()) frame->SetActive(false);
    // Bounded by the number of frames as well, so troops beyond the last frame stay in the list
    // without being drawn.
    for (size_t k = 0; k < SlotItems.size() && k < frames->childCount(); ++k) {
        GameObject* frame = frames->child(k);
        frame->SetActive(true);
        if (Image* sq = menus::imageOf(frame, "ImageSq")) sq->sprite = GetImage(SlotItems[k]);
        menus::setTroopText(frame, SlotItems[k]);
        if (GameObject* add = frame->find("ButtonAdd"))
            menus::tint(menus::imageOf(add, "ImagePlus"), "#F15353");
    }
}

// Works in two passes whose order matters. The first shows the button of each available troop in
// green and hides the others; the second greys and blocks those already in a slot. An owned troop
// in a slot is thus made pressable and then blocked again, and a troop in a slot that is not owned
// is hidden and then shown in grey.
void SlotsMenu::UpdateAddButtons() {
    const auto entries = world().FindGameObjectsWithTag("buttonitem", true);
    for (GameObject* entry : entries) {
        const std::string n = menus::textTypeOf(entry);
        GameObject* add = entry->find("ButtonAdd");
        // "Soldier_Type1" is offered even when it is not recorded as owned.
        if (menus::owned(n) || n == "Soldier_Type1") {
            menus::show(add, true);
            if (Button* b = add ? add->GetComponent<Button>() : nullptr) b->setInteractable(true);
            menus::tint(menus::imageOf(add, "ImagePlus"), "#40EC40");
        } else {
            menus::show(add, false);
        }
    }
    for (GameObject* entry : entries) {
        if (!holds(SlotItems, menus::textTypeOf(entry))) continue;
        GameObject* add = entry->find("ButtonAdd");
        menus::show(add, true);
        if (Image* plus = menus::imageOf(add, "ImagePlus")) plus->color = {0.5f, 0.5f, 0.5f, 1};
        if (Button* b = add ? add->GetComponent<Button>() : nullptr) b->setInteractable(false);
    }
}

void SlotsMenu::AddItem() {
    GameObject* pressed = menus::selectedObject();
    if (!pressed) return;
    const std::string n = menus::textTypeOf(pressed->parent());
    groupName = tmpTypeName = n;
    // The button is hidden only for a moment: once the troop is in SlotItems, UpdateAddButtons
    // shows it again in grey.
    pressed->SetActive(false);
    if (holds(AllItems, n)) {
        std::erase(AllItems, n);
        SlotItems.push_back(n);
    } else {
        log::info("menus", "Group not found in List A.");
    }
    SaveSlotItems();
    UpdateSlotItems();
    UpdateAddButtons();
}

void SlotsMenu::RemoveItem() {
    const std::string n = menus::troopOfPressed();
    if (holds(SlotItems, n)) {
        std::erase(SlotItems, n);
        // The name goes to the end, so AllItems leaves catalogue order until the next Start. The
        // list is only tested for membership, so the order does not affect the buttons.
        AllItems.push_back(n);
    } else {
        log::info("menus", "Group not found in List B.");
    }
    SaveSlotItems();
    UpdateAddItems();
    UpdateSlotItems();
    UpdateAddButtons();
}

void SlotsMenu::SaveSlotItems() {
    // Cleared first so that a shorter list leaves no old names in the last keys.
    for (int i = 1; i <= kSlots; ++i) SettingsStore::SetString("Slot" + std::to_string(i), "");
    // Only the ten slots the battle reads are stored; a longer list keeps its tail in the menu.
    for (size_t k = 0; k < SlotItems.size() && k < size_t(kSlots); ++k)
        SettingsStore::SetString("Slot" + std::to_string(k + 1), SlotItems[k]);
}

void SlotsMenu::RightLeftButton(bool isRight) {
    const auto all = panels();
    for (GameObject* p : all) menus::show(p, false);
    if (GameObject* lights = world().FindWithTag("Lights")) {
        // All lights go dark before the one for the new page is lit, so the previous page's light
        // does not stay bright.
        for (Image* img : lights->GetComponentsInChildren<Image>(true)) menus::tint(img, "#676767");
    }
    startNo += isRight ? 1 : -1;
    // The pages form a ring: right from 9 gives 10 and becomes 1, left from 1 gives 0 and becomes
    // 9. This keeps the index startNo - 1 between 0 and 8.
    if (startNo >= 10) startNo = 1;
    if (startNo <= 0) startNo = 9;
    menus::show(all[size_t(startNo) - 1], true);
    if (GameObject* lights = world().FindWithTag("Lights")) {
        const auto imgs = lights->GetComponentsInChildren<Image>(true);
        // With fewer lights than pages, the extra pages simply have none lit.
        if (size_t(startNo) <= imgs.size()) menus::tint(imgs[size_t(startNo) - 1], "#C5C5C5");
    }
    UpdateAddItems();
    UpdateSlotItems();
    UpdateAddButtons();
}

// Also keeps the result in newColor, so each call replaces the previous colour there.
Color SlotsMenu::GetColor(const std::string& hexColor) {
    newColor = GameSettings::GetColor(hexColor);
    return newColor;
}

SpriteRef SlotsMenu::GetImage(const std::string& typeName) {
    return GameSettings::GetImage(typeName);
}

}  // namespace tv
