/*
 * Keeps the chosen troops as an ordered list without gaps, and mirrors it into the settings keys
 * and into the frames under "ImageSlots". Start loads the list from the settings and then sets the
 * add buttons from it. After that AddItem and RemoveItem change the list in memory first and call
 * UpdateSlotItems, which rewrites both keys and frames from it. The add buttons depend on
 * ownership and on the list, so they are refreshed once the list has its new contents.
 */
#include "menus/SlotSceneControl.h"

#include "menus/MenuUi.h"

#include "platform/core/World.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "settings/GameSettings.h"

#include <algorithm>

namespace tv {

TV_REFLECT(SlotSceneControl) {
    r.field("SlotItems", &SlotSceneControl::SlotItems);
    r.field("TextTutorial", &SlotSceneControl::TextTutorial);
    r.field("itemTutorialBack", &SlotSceneControl::itemTutorialBack);
    r.op("LoadSlots", &SlotSceneControl::LoadSlots);
    r.op("UpdateAddButtons", &SlotSceneControl::UpdateAddButtons);
    r.op("AddItem", &SlotSceneControl::AddItem);
    r.op("RemoveItem", &SlotSceneControl::RemoveItem);
    r.op("UpdateSlotItems", &SlotSceneControl::UpdateSlotItems);
}

GameObject* SlotSceneControl::frames() const {
    return world().Find("ImageSlots");
}

// Frame k shows list entry k, counted from 0, so frame 0 belongs to "Slot1". Without a frame the
// call does nothing.
void SlotSceneControl::showFrame(size_t k, const std::string& item) {
    GameObject* all = frames();
    GameObject* frame = all ? all->child(k) : nullptr;
    if (!frame) return;
    frame->SetActive(true);
    if (Image* sq = menus::imageOf(frame, "ImageSq")) sq->sprite = GameSettings::GetImage(item);
    menus::setTroopText(frame, item);
}

void SlotSceneControl::Start() {
    GameSettings::PlaySound("click1");
    // LoadSlots appends, so an uncleared list would hold its troops twice.
    SlotItems.clear();
    LoadSlots();
    UpdateAddButtons();
    menus::show(TextTutorial, SettingsStore::GetInt("TutorialStep") == 4);
}

// Empty keys are skipped, which closes gaps: with A in "Slot1", nothing in "Slot2" and B in
// "Slot3", the list is A, B and fills frames 0 and 1. The keys themselves keep the gap until the
// next UpdateSlotItems.
void SlotSceneControl::LoadSlots() {
    for (int i = 1; i <= kSlots; ++i) {
        std::string item = SettingsStore::GetString("Slot" + std::to_string(i));
        if (!item.empty()) SlotItems.push_back(std::move(item));
    }
    // Every frame is hidden first, because showFrame can only switch frames on.
    if (GameObject* all = frames()) {
        for (size_t k = 0; k < all->childCount(); ++k) all->child(k)->SetActive(false);
    }
    for (size_t k = 0; k < SlotItems.size(); ++k) showFrame(k, SlotItems[k]);
}

// Each entry ends in one of three states: not owned greys the whole entry, already in a slot greys
// only its plus button, and owned but unused makes it pressable.
void SlotSceneControl::UpdateAddButtons() {
    for (GameObject* entry : world().FindGameObjectsWithTag("buttonitem", true)) {
        const std::string n = menus::textTypeOf(entry);
        if (!menus::owned(n)) {
            DisableAddButton(entry->GetComponent<Button>() ? entry->GetComponent<Button>()
                                                           : menus::buttonOf(entry));
        } else if (std::find(SlotItems.begin(), SlotItems.end(), n) != SlotItems.end()) {
            InactiveButton(entry->find("ButtonAdd"));
        } else {
            ActivateButton(entry);
        }
    }
}

void SlotSceneControl::ActivateButton(GameObject* btn) {
    if (!btn) return;
    if (Button* own = btn->GetComponent<Button>()) own->setInteractable(true);
    menus::tint(menus::imageOf(btn, "ImageSq"), "#D4C1A0");
    GameObject* add = btn->find("ButtonAdd");
    if (Button* b = add ? add->GetComponent<Button>() : nullptr) {
        b->setInteractable(true);
        // This runs again after each removal, so the old handlers must go first; otherwise one
        // press would call AddItem several times.
        b->onClick.calls.clear();
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([self = Ref<SlotSceneControl>(this)] {
            if (self) self->AddItem();
        });
        if (Image* plus = menus::imageOf(add, "ImagePlus")) plus->color = Color::white();
    }
}

void SlotSceneControl::InactiveButton(GameObject* btn) {
    if (!btn) return;
    if (Button* b = btn->GetComponent<Button>()) b->setInteractable(false);
    menus::tint(menus::imageOf(btn, "ImagePlus"), "#6F6F6F");
}

void SlotSceneControl::DisableAddButton(Button* btn) {
    if (!btn) return;
    btn->setInteractable(false);
    GameObject& entry = btn->gameObject();
    menus::tint(menus::imageOf(&entry, "ImageSq"), "#575147");
    GameObject* add = entry.find("ButtonAdd");
    if (Button* b = add ? add->GetComponent<Button>() : nullptr) b->setInteractable(false);
    menus::tint(menus::imageOf(add, "ImagePlus"), "#6F6F6F");
}

void SlotSceneControl::AddItem() {
    const int rank = SettingsStore::GetInt("PlayerRank");
    // Both limits must hold. With rank 3 and three troops, 3 < 3 fails and the add is refused;
    // with rank 12 and ten troops, kSlots refuses it.
    if (!(int(SlotItems.size()) < rank && SlotItems.size() < size_t(kSlots))) {
        GameSettings::PlaySound("failsound");
        return;
    }
    GameSettings::PlaySound("click1");
    GameObject* pressed = menus::selectedObject();
    if (!pressed) return;
    // The pressed object is the plus button, while the troop name belongs to the entry above it.
    const std::string n = menus::textTypeOf(pressed->parent());
    if (n.empty()) return;
    // During the tutorial only soldiers may be added.
    if (menus::shown(TextTutorial) && n.find("Soldier") == std::string::npos) {
        GameSettings::PlaySound("failsound");
        return;
    }
    // A troop takes one slot at most.
    if (std::find(SlotItems.begin(), SlotItems.end(), n) != SlotItems.end()) return;
    InactiveButton(pressed);
    SlotItems.push_back(n);
    UpdateSlotItems();
    // Saving step 5 keeps the hint hidden at the next Start, which shows it for step 4 alone.
    if (n == "Soldier_Type2" && SettingsStore::GetInt("TutorialStep") == 4) {
        menus::show(itemTutorialBack, true);
        SettingsStore::SetInt("TutorialStep", 5);
        menus::show(TextTutorial, false);
    }
}

// All keys are emptied before writing, since a list that shrank from three troops to two would
// otherwise leave the old name in "Slot3".
void SlotSceneControl::UpdateSlotItems() {
    for (int i = 1; i <= kSlots; ++i) SettingsStore::SetString("Slot" + std::to_string(i), "");
    if (GameObject* all = frames()) {
        for (size_t k = 0; k < all->childCount(); ++k) all->child(k)->SetActive(false);
    }
    for (size_t k = 0; k < SlotItems.size() && k < size_t(kSlots); ++k) {
        SettingsStore::SetString("Slot" + std::to_string(k + 1), SlotItems[k]);
        showFrame(k, SlotItems[k]);
    }
}

// Later troops move up: removing B from A, B, C puts C into "Slot2". The final refresh makes the
// removed troop addable again.
void SlotSceneControl::RemoveItem() {
    GameSettings::PlaySound("click1");
    const std::string n = menus::troopOfPressed();
    std::erase(SlotItems, n);
    UpdateSlotItems();
    UpdateAddButtons();
}

}  // namespace tv
