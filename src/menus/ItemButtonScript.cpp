/*
 * Works out whether a troop is locked, available or owned and draws the button to match.
 * PrepareButton reads the mission number out of the printed rank text, compares it with the stored
 * progress and the list of owned items, and hands the resulting status to UpdateButtonStatus. The
 * rank text is thus both what the player sees and the input of the rule, so changing its wording
 * changes the outcome.
 */
#include "menus/ItemButtonScript.h"

#include "menus/MenuUi.h"

#include "platform/core/Log.h"
#include "platform/render/Sprite.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "settings/GameSettings.h"

#include <charconv>

namespace tv {

TV_REFLECT(ItemButtonScript) {
    r.field("target", &ItemButtonScript::target);
    r.field("status", &ItemButtonScript::status);
    r.field("price", &ItemButtonScript::price);
    r.field("itemName", &ItemButtonScript::itemName);
    r.op("PrepareButton", &ItemButtonScript::PrepareButton);
    r.op("UpdateButtonStatus", &ItemButtonScript::UpdateButtonStatus);
    r.op("UnlockButton", &ItemButtonScript::UnlockButton);
}

namespace {

// Text made of blanks alone gives an empty string, which PrepareButton then rejects as a number.
std::string trimmed(std::string s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

}  // namespace

void ItemButtonScript::Awake() {
    status = ButtonStatus::Locked;
    PrepareButton();
}

void ItemButtonScript::Start() {
    passiveColor = GameSettings::GetColor("#575147");
}

void ItemButtonScript::PrepareButton() {
    Text* rank = menus::textOf(&gameObject(), "TextRank");
    const std::string printed = rank ? rank->text : std::string();
    if (rank && printed != "Locked") rank->color = Color::white();
    std::string s = printed;
    // "Mission 12" loses its first seven characters and then the blank, leaving "12". The word for
    // no mission becomes "0".
    if (const auto at = s.find("Mission"); at != std::string::npos) s.erase(at, 7);
    s = trimmed(s);
    if (s == kFromTheStart) s = "0";

    const bool have = menus::owned(itemName);
    // Checked before the rank text is judged, so an owned drone opens even if its text is "Locked"
    // or no number.
    if (itemName == "Drone_Type1" && have) {
        status = ButtonStatus::Open;
        UpdateButtonStatus();
        return;
    }
    // Such a button keeps its present status and is not redrawn.
    if (s == "Locked") return;
    int mission = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), mission);
    // The whole text must be a number: "12a" parses as 12 but stops early, so it is refused like
    // an empty text.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) {
        log::warn("menus", "ItemButtonScript - Prepare Button Hatası: '{}' of {} is not a mission number",
                  printed, itemName);
        return;
    }
    // With "Mission 5" printed, a "LastLevel" of 5 keeps the button locked and 6 unlocks it.
    // Mission 0 is unlocked from 1 on.
    const int last = SettingsStore::GetInt("LastLevel");
    // Mission n must have been won, so "LastLevel" must lie beyond it.
    status = last <= mission ? ButtonStatus::Locked : ButtonStatus::Unlocked;
    // The order of these rules matters, as later ones override earlier ones: far enough progress
    // unlocks whatever number is printed, and ownership beats both.
    if (last >= 201) status = ButtonStatus::Unlocked;
    if (have) status = ButtonStatus::Open;
    // The tutorial's troop is always there to take.
    if (itemName == "Soldier_Type2" && !have) status = ButtonStatus::Unlocked;
    UpdateButtonStatus();
}

void ItemButtonScript::UpdateButtonStatus() {
    GameObject& go = gameObject();
    GameObject* lock = go.find("ImageLock");
    GameObject* rankObject = go.find("TextRank");
    Text* rank = menus::textOf(rankObject);
    switch (status) {
        case ButtonStatus::Open:
            menus::show(lock, true);
            menus::show(rankObject, false);
            // The lock object doubles as the mark of an owned troop: it is shown in the Open state
            // only, with its first child turned into a green approved icon.
            if (lock && lock->childCount() > 0) {
                if (Image* mark = lock->child(0)->GetComponent<Image>()) {
                    mark->sprite = Sprites::load("Images/approvedicon");
                    mark->color = {0, 1, 0, 1};
                }
            }
            if (Image* own = go.GetComponent<Image>()) own->color = Color::white();
            menus::tint(menus::imageOf(&go, "ImageSq"), "#D4C1A0");
            break;
        case ButtonStatus::Locked:
            menus::show(lock, false);
            menus::show(rankObject, true);
            menus::tint(go.GetComponent<Image>(), "#B7B7B7");
            menus::tint(menus::imageOf(&go, "ImageSq"), "#827979");
            menus::tint(rank, "#827979");
            break;
        case ButtonStatus::Unlocked:
            menus::show(lock, false);
            menus::show(rankObject, true);
            if (rank) rank->color = {0, 1, 0, 1};
            break;
    }
}

void ItemButtonScript::UnlockButton() {
    status = ButtonStatus::Unlocked;
    PrepareButton();
}

}  // namespace tv
