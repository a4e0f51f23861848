/*
 * Turns a group number and a button number into the selected troop and offers the right way to
 * claim it. Presses and the next and previous steps update groupNo and buttonNo, then call the
 * two-argument SelectButton, which shows the panel, marks the button, moves the camera and chooses
 * the claim button. It leaves its result in selectedButton, where GetItem, GetItemRewarded and
 * RateItem find the troop to grant. RightLeftButton only turns the panels, with its own counter
 * startNo, and does not touch the selection.
 */
#include "menus/TroopsMenu.h"

#include "menus/ItemButtonScript.h"
#include "menus/MenuUi.h"
#include "menus/TroopNames.h"

#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "settings/GameSettings.h"

namespace tv {

TV_REFLECT(TroopsMenu) {
    r.field("startNo", &TroopsMenu::startNo);
    r.field("imageItem", &TroopsMenu::imageItem);
    r.field("imageItemSelected", &TroopsMenu::imageItemSelected);
    r.field("txtMessage", &TroopsMenu::txtMessage);
    r.field("ImageChooseItem1", &TroopsMenu::ImageChooseItem1);
    r.field("ImageChooseItem2", &TroopsMenu::ImageChooseItem2);
    r.field("ImageChooseItem3", &TroopsMenu::ImageChooseItem3);
    r.field("ImageChooseItem4", &TroopsMenu::ImageChooseItem4);
    r.field("ImageChooseItem5", &TroopsMenu::ImageChooseItem5);
    r.field("ImageChooseItem6", &TroopsMenu::ImageChooseItem6);
    r.field("ImageChooseItem7", &TroopsMenu::ImageChooseItem7);
    r.field("ImageChooseItem8", &TroopsMenu::ImageChooseItem8);
    r.field("ImageChooseItem9", &TroopsMenu::ImageChooseItem9);
    r.field("buttonNo", &TroopsMenu::buttonNo);
    r.field("groupNo", &TroopsMenu::groupNo);
    r.field("buttonGet", &TroopsMenu::buttonGet);
    r.field("buttonGetRewarded", &TroopsMenu::buttonGetRewarded);
    r.field("buttonRate", &TroopsMenu::buttonRate);
    r.field("TextTutorial", &TroopsMenu::TextTutorial);
    r.field("itemTutorialBack", &TroopsMenu::itemTutorialBack);
    r.field("preview", &TroopsMenu::preview);
    r.field("textSelected", &TroopsMenu::textSelected);
    // SelectButton is overloaded, so the cast picks the version without arguments, which works
    // from the pressed object.
    r.op("SelectButton", static_cast<void (TroopsMenu::*)()>(&TroopsMenu::SelectButton));
    r.op("GoNext", &TroopsMenu::GoNext);
    r.op("GoPrevious", &TroopsMenu::GoPrevious);
    r.op("RightLeftButton", &TroopsMenu::RightLeftButton);
    r.op("GetItem", &TroopsMenu::GetItem);
    r.op("GetItemRewarded", &TroopsMenu::GetItemRewarded);
    r.op("RateItem", &TroopsMenu::RateItem);
}

namespace {

const char* const kButtonNames[TroopsMenu::kButtons] = {"ButtonItem", "ButtonItem2", "ButtonItem3",
                                                        "ButtonItem4", "ButtonItem5"};

}  // namespace

std::array<GameObject*, TroopsMenu::kGroups> TroopsMenu::panels() const {
    return {ImageChooseItem1.get(), ImageChooseItem2.get(), ImageChooseItem3.get(),
            ImageChooseItem4.get(), ImageChooseItem5.get(), ImageChooseItem6.get(),
            ImageChooseItem7.get(), ImageChooseItem8.get(), ImageChooseItem9.get()};
}

void TroopsMenu::colourLights(const char* hex) {
    GameObject* lights = world().FindWithTag("Lights");
    if (!lights) return;
    for (Image* img : lights->GetComponentsInChildren<Image>(true)) menus::tint(img, hex);
}

// Groups count from 1 and images from 0. A group without an image of its own leaves the lights
// unchanged.
void TroopsMenu::colourLight(int group, const char* hex) {
    GameObject* lights = world().FindWithTag("Lights");
    if (!lights) return;
    const auto all = lights->GetComponentsInChildren<Image>(true);
    if (group >= 1 && size_t(group) <= all.size()) menus::tint(all[size_t(group) - 1], hex);
}

void TroopsMenu::Start() {
    // Read before the first selection, because SelectButton uses it to choose between the get and
    // reward buttons.
    getButtonRewarded = SettingsStore::GetInt("useRewardedGetItem") == 1;
    SelectButton(1, 1);
    SettingsStore::SetInt("NewItem", 0);
    menus::show(TextTutorial, SettingsStore::GetInt("TutorialStep") == 3);
    Time::setTimeScale(GameSettings::TimeScale);
}

// Some tests below read the members groupNo and buttonNo instead of the arguments, so a method
// that moves the selection stores the new numbers there before calling.
void TroopsMenu::SelectButton(int grpNo, int btnNo) {
    GameSettings::PlaySound("click1");
    const auto all = panels();
    for (GameObject* p : all) menus::show(p, false);
    colourLights("#676767");
    if (grpNo >= 1 && grpNo <= kGroups) {
        menus::show(all[size_t(grpNo) - 1], true);
        colourLight(grpNo, "#FFE500");
    }
    // Within the group's panel: the five buttons share their names across the groups.
    GameObject* panel = grpNo >= 1 && grpNo <= kGroups ? all[size_t(grpNo) - 1] : nullptr;
    GameObject* b = nullptr;
    if (btnNo >= 1 && btnNo <= kButtons) {
        const char* name = kButtonNames[btnNo - 1];
        // Inactive panels are hidden above and the wanted one is already showing. If there is no
        // panel, the name is looked up in the whole world instead.
        b = panel ? panel->find(name) : world().Find(name);
    }
    // All troop buttons return to the normal sprite before the chosen one is marked; the other
    // order would wipe the mark.
    for (GameObject* item : world().FindGameObjectsWithTag("buttonitem", true)) {
        if (Image* img = item->GetComponent<Image>()) img->sprite = imageItem;
    }
    if (Image* img = menus::imageOf(b)) img->sprite = imageItemSelected;

    ItemButtonScript* item = b ? b->GetComponentInChildren<ItemButtonScript>(true) : nullptr;
    // In group 9 only the first button moves the camera.
    if (!(grpNo == 9 && btnNo > 1) && item && item->target) {
        if (GameObject* cam = world().FindWithTag("MainCamera")) {
            const Vec3 at = item->target->transform().position();
            Vec3 p = cam->transform().position();
            // Only x and y follow the target. With the target at (4, 2, 0) and the camera at z =
            // -10, the camera goes to (4, 2, -10).
            cam->transform().setPosition({at.x, at.y, p.z});
        }
    }
    selectedButton = menus::buttonOf(b);
    // A button without an item counts as locked, which hides both claim buttons and leaves the
    // picture and name empty.
    const auto st = item ? item->status : ItemButtonScript::ButtonStatus::Locked;
    if (preview) preview->sprite = item ? GameSettings::GetImage(item->itemName) : nullptr;
    if (textSelected) textSelected->text = item ? menus::troopName(item->itemName) : std::string();

    if (st != ItemButtonScript::ButtonStatus::Unlocked) {
        menus::show(buttonGet, false);
        menus::show(buttonGetRewarded, false);
    } else if (getButtonRewarded) {
        // In reward mode the first troop of the first group keeps the plain get button, and the
        // other unlocked troops get the reward button.
        const bool first = grpNo == 1 && buttonNo == 1;
        menus::show(buttonGet, first);
        menus::show(buttonGetRewarded, !first);
    } else {
        menus::show(buttonGet, true);
    }
    // Group 9 uses neither claim button, so this undoes what the status check above may have
    // shown.
    if (groupNo == 9) {
        menus::show(buttonGet, false);
        menus::show(buttonGetRewarded, false);
    }
    // The rate button appears for the first button of group 9 unless that troop is already open,
    // and goes away as soon as another troop is selected.
    if (grpNo == 9 && btnNo == 1 && !menus::shown(buttonRate) && st != ItemButtonScript::ButtonStatus::Open) {
        menus::show(buttonRate, true);
        menus::show(buttonGet, false);
        menus::show(buttonGetRewarded, false);
    } else if (!(grpNo == 9 && btnNo == 1) && menus::shown(buttonRate)) {
        menus::show(buttonRate, false);
    }
}

void TroopsMenu::SelectButton() {
    GameObject* pressed = menus::selectedObject();
    if (!pressed) return;
    // The troop button itself, or the group panel holding it, says which group was tapped.
    const std::string& name = pressed->name();
    const char last = name.empty() ? 0 : name.back();
    // The number is taken from the last character: "ButtonItem4" gives 4, while "ButtonItem" ends
    // in a letter and gives 1.
    buttonNo = last >= '2' && last <= '5' ? last - '0' : 1;
    const auto all = panels();
    for (int g = 0; g < kGroups; ++g) {
        // Climbs through all the parents, so the button may sit at any depth inside its panel. If
        // no panel is met, groupNo keeps its previous value.
        for (GameObject* p = pressed->parent(); p; p = p->parent()) {
            if (p == all[size_t(g)]) groupNo = g + 1;
        }
    }
    SelectButton(groupNo, buttonNo);
}

void TroopsMenu::GoNext() {
    GameSettings::PlaySound("click1");
    // Passing the last button moves on a group: group 2, button 5 leads to group 3, button 1, and
    // group 9, button 5 leads back to group 1, button 1.
    if (++buttonNo > kButtons) {
        buttonNo = 1;
        if (++groupNo > kGroups) groupNo = 1;
    }
    SelectButton(groupNo, buttonNo);
}

void TroopsMenu::GoPrevious() {
    GameSettings::PlaySound("click1");
    // The mirror of GoNext: from group 1, button 1 it goes to group 9, button 5.
    if (--buttonNo < 1) {
        buttonNo = kButtons;
        if (--groupNo < 1) groupNo = kGroups;
    }
    SelectButton(groupNo, buttonNo);
}

void TroopsMenu::RightLeftButton(bool isRight) {
    const auto all = panels();
    for (GameObject* p : all) menus::show(p, false);
    colourLights("#676767");
    startNo += isRight ? 1 : -1;
    // Wrapped before the lookup, so that startNo - 1 stays a valid panel index.
    if (startNo >= 10) startNo = 1;
    if (startNo <= 0) startNo = 9;
    menus::show(all[size_t(startNo) - 1], true);
    colourLight(startNo, "#C5C5C5");
}

// Null when nothing is selected or the button's own object carries no ItemButtonScript; the claim
// methods then return without storing anything.
ItemButtonScript* TroopsMenu::selectedItem() const {
    return selectedButton ? selectedButton->gameObject().GetComponent<ItemButtonScript>() : nullptr;
}

void TroopsMenu::GetItem() {
    ItemButtonScript* item = selectedItem();
    if (!item) return;
    SettingsStore::SetInt(menus::itemKey(item->itemName), 1);
    item->PrepareButton();
    menus::show(buttonGet, false);
    menus::show(buttonGetRewarded, false);
    // Step 4 is the one for which SlotSceneControl::Start shows its own hint, so the tutorial
    // carries on in the slots scene.
    if (item->itemName == "Soldier_Type2" && SettingsStore::GetInt("TutorialStep") == 3) {
        // The hint that asked for the troop gives way to the one that leads back.
        menus::show(TextTutorial, false);
        menus::show(itemTutorialBack, true);
        SettingsStore::SetInt("TutorialStep", 4);
    }
    GameSettings::PlaySound("levelup");
}

// The reward hook grants the claim (RewardManager sends GetItem back) and clears "RewardType".
void TroopsMenu::GetItemRewarded() {
    if (!selectedItem()) return;
    // Set before the ad is requested, so the kind of reward is already stored when the grant
    // comes.
    SettingsStore::SetInt("RewardType", 1);
    if (!world().FindWithTag("AdsManager")) {
        // No handler in this run: the claim is granted here rather than lost.
        GetItem();
        // With no handler to clear it, the value is reset here; left at 1, it would still mark a
        // troop claim as pending.
        SettingsStore::SetInt("RewardType", 0);
        return;
    }
    GameSettings::ShowRewardedAds();
}

// Grants the troop through the same item key as GetItem, but leaves the tutorial step alone and
// hides the rate button instead.
void TroopsMenu::RateItem() {
    GameSettings::PlaySound("click1");
    ItemButtonScript* item = selectedItem();
    if (!item) return;
    SettingsStore::SetInt(menus::itemKey(item->itemName), 1);
    item->PrepareButton();
    menus::show(buttonRate, false);
}

Color TroopsMenu::GetColor(const std::string& hexColor) {
    newColor = GameSettings::GetColor(hexColor);
    return newColor;
}

}  // namespace tv
