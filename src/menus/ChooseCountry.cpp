/*
 * Lets the player pick a country and keeps the name, the flag picture and the stored settings in
 * step with the choice. Opening the panel loads the stored flag and fills the list; a change in
 * the list writes the new flag back. The stored "TutorialStep" links the two, deciding which of
 * two hints is shown.
 */
#include "menus/ChooseCountry.h"

#include "menus/MenuUi.h"

#include "platform/render/Sprite.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "settings/GameSettings.h"

namespace tv {

TV_REFLECT(ChooseCountry) {
    r.field("textCounty", &ChooseCountry::textCounty);
    r.field("imageCounty", &ChooseCountry::imageCounty);
    r.field("dropdownCounty", &ChooseCountry::dropdownCounty);
    r.field("tutorialObject1", &ChooseCountry::tutorialObject1);
    r.field("tutorialObject2", &ChooseCountry::tutorialObject2);
    r.op("OnCountryValueChanged", &ChooseCountry::OnCountryValueChanged);
}

void ChooseCountry::OnEnable() {
    const std::string flag = SettingsStore::GetString("PlayerFlag");
    if (textCounty) textCounty->text = GameSettings::CountryName(flag);
    if (imageCounty) imageCounty->sprite = Sprites::load("Prefabs/flags_style1_small/" + flag);
    // OnEnable can run many times; filling only an empty list avoids doubled countries.
    if (dropdownCounty && dropdownCounty->options.empty())
        menus::addCountryOptions(dropdownCounty.get(), GameSettings::GetCountryList());
    // A new player has no flag yet, but the list already shows a country (the one OK takes): show
    // its flag beside it rather than an empty box.
    if (flag == "EmptyFlag" && imageCounty && dropdownCounty) {
        const int v = dropdownCounty->value();
        if (v >= 0 && size_t(v) < dropdownCounty->options.size())
            imageCounty->sprite =
                Sprites::load("Prefabs/flags_style1_small/" + dropdownCounty->options[size_t(v)].text);
    }
    // Step 0 becomes 1 here, so the first hint appears on the first opening only.
    if (SettingsStore::GetInt("TutorialStep") == 0) {
        SettingsStore::SetInt("TutorialStep", 1);
        menus::show(tutorialObject1, true);
    } else {
        menus::show(tutorialObject1, false);
    }
    menus::show(tutorialObject2, false);
}

void ChooseCountry::OnCountryValueChanged() {
    SettingsStore::SetString("PlayerName", "Player");
    if (!dropdownCounty) return;
    const int v = dropdownCounty->value();
    // Nothing is stored as a flag unless the index points at an existing option.
    if (v < 0 || size_t(v) >= dropdownCounty->options.size()) return;
    // The option's text is the country's key: it is stored, names the flag picture and is turned
    // into the displayed name.
    const std::string country = dropdownCounty->options[size_t(v)].text;
    if (textCounty) textCounty->text = GameSettings::CountryName(country);
    SettingsStore::SetString("PlayerFlag", country);
    if (imageCounty) imageCounty->sprite = Sprites::load("Prefabs/flags_style1_small/" + country);
    // Step 1 was set by OnEnable, so a choice during the tutorial swaps the first hint for the
    // second.
    if (SettingsStore::GetInt("TutorialStep") == 1) {
        menus::show(tutorialObject1, false);
        menus::show(tutorialObject2, true);
    }
}

}  // namespace tv
