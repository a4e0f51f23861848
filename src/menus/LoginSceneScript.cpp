/*
 * Drives the main menu's panels and the player's profile. The settings store holds the truth: the
 * save methods write to it and then call GetSettings, which copies name, flag, version and sound
 * back into the widgets. The panels' own visibility serves as the menu's state, so toggling and
 * going back ask what is shown instead of keeping a separate record. The country list has to be
 * filled before GetSettings can select the stored country in it.
 */
#include "menus/LoginSceneScript.h"

#include "menus/MenuUi.h"
#include "menus/TutorialScript.h"

#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "settings/GameSettings.h"

namespace tv {

TV_REFLECT(LoginSceneScript) {
    r.field("PanelSettings", &LoginSceneScript::PanelSettings);
    r.field("PanelAboutGame", &LoginSceneScript::PanelAboutGame);
    r.field("PanelProfile", &LoginSceneScript::PanelProfile);
    r.field("PanelReset", &LoginSceneScript::PanelReset);
    // Another field, DropdownCountry, differs only in the case of its first letter. The list
    // filled and selected by the code here is this one.
    r.field("dropdownCountry", &LoginSceneScript::dropdownCountry);
    r.field("ImgEditName", &LoginSceneScript::ImgEditName);
    r.field("ImgEditCountry", &LoginSceneScript::ImgEditCountry);
    r.field("TextPlayerCountry", &LoginSceneScript::TextPlayerCountry);
    r.field("InputPlayerName", &LoginSceneScript::InputPlayerName);
    r.field("DropdownCountry", &LoginSceneScript::DropdownCountry);
    r.field("imageFlagEdit", &LoginSceneScript::imageFlagEdit);
    r.field("imageFlagMain", &LoginSceneScript::imageFlagMain);
    r.field("FlagObject", &LoginSceneScript::FlagObject);
    r.field("FlagObject2", &LoginSceneScript::FlagObject2);
    r.field("btnAboutGame", &LoginSceneScript::btnAboutGame);
    r.field("panelChooseCountry", &LoginSceneScript::panelChooseCountry);
    r.field("textProfileName", &LoginSceneScript::textProfileName);
    r.field("textCountryName", &LoginSceneScript::textCountryName);
    r.field("textVersion", &LoginSceneScript::textVersion);
    r.field("profileFlagImage", &LoginSceneScript::profileFlagImage);
    r.op("ShowHideSettings", &LoginSceneScript::ShowHideSettings);
    r.op("ShowHideAboutGame", &LoginSceneScript::ShowHideAboutGame);
    r.op("ShowHideProfile", &LoginSceneScript::ShowHideProfile);
    r.op("EditName", &LoginSceneScript::EditName);
    r.op("EditCountry", &LoginSceneScript::EditCountry);
    r.op("SaveName", &LoginSceneScript::SaveName);
    r.op("SaveCountry", &LoginSceneScript::SaveCountry);
    r.op("ShowResetPanel", &LoginSceneScript::ShowResetPanel);
    r.op("HideResetPanel", &LoginSceneScript::HideResetPanel);
    r.op("ResetGame", &LoginSceneScript::ResetGame);
    r.op("Back", &LoginSceneScript::Back);
    // The first-start chooser renames the player and sets the country under the main screen's feet.
    r.op("GetSettings", &LoginSceneScript::GetSettings);
}

namespace {

SpriteRef flagOf(const std::string& country) {
    return Sprites::load("Prefabs/flags_style1_small/" + country);
}

void setFlagSprite(GameObject* go, const SpriteRef& flag) {
    if (!go) return;
    if (auto* sr = go->GetComponentInChildren<SpriteRenderer>(true)) sr->sprite = flag;
}

}  // namespace

void LoginSceneScript::Start() {
    GameSettings::PlaySound("click1");
    // Must come before GetSettings, which looks for the stored flag among the options; with an
    // empty list it would settle on index 0.
    GetCountryList();
    GetSettings();
    Time::setTimeScale(GameSettings::TimeScale);
    if (btnAboutGame) btnAboutGame->gameObject().SetActive(true);
    // "EmptyFlag" stands for a player who has not chosen a country yet, so the chooser is opened.
    if (SettingsStore::GetString("PlayerFlag") == "EmptyFlag") menus::show(panelChooseCountry, true);
}

void LoginSceneScript::GetCountryList() {
    if (!dropdownCountry) return;
    // Cleared first, so options already in the list are not kept beside the new ones.
    dropdownCountry->ClearOptions();
    menus::addCountryOptions(dropdownCountry.get(), GameSettings::GetCountryList());
}

// Can be called again at any time to bring the screen in line with the store. Each widget is
// optional, and a missing one is passed over.
void LoginSceneScript::GetSettings() {
    const std::string flag = SettingsStore::GetString("PlayerFlag");
    if (TextPlayerCountry) TextPlayerCountry->text = GameSettings::CountryName(flag);
    // Replaces whatever is typed in the field, so an unsaved name is lost on a refresh.
    if (InputPlayerName) InputPlayerName->setText(SettingsStore::GetString("PlayerName"));
    const SpriteRef picture = flagOf(flag);
    if (imageFlagMain) imageFlagMain->sprite = picture;
    if (imageFlagEdit) imageFlagEdit->sprite = picture;
    if (profileFlagImage) profileFlagImage->sprite = picture;
    const std::string name = SettingsStore::GetString("PlayerName");
    if (textProfileName) textProfileName->text = name;
    if (PanelProfile) {
        if (Text* t = menus::textOf(PanelProfile->find("Window/TextProfileName"))) t->text = name;
    }
    if (textCountryName) textCountryName->text = GameSettings::CountryName(flag);
    if (textVersion) textVersion->text = SettingsStore::GetString("VersionNo");
    setFlagSprite(FlagObject.get(), picture);
    setFlagSprite(FlagObject2.get(), picture);
    if (dropdownCountry) {
        // A country that is not among the options leaves the chooser at its first one.
        int at = 0;
        for (size_t i = 0; i < dropdownCountry->options.size(); ++i) {
            // Compares the stored key with the option's text, not with the displayed country name.
            if (dropdownCountry->options[i].text == flag) {
                at = int(i);
                break;
            }
        }
        // Set without notice, so that a refresh does not count as the player choosing a country.
        dropdownCountry->SetValueWithoutNotify(at);
    }
    // Only a stored 1 mutes the game; any other value gives full volume.
    Audio::setMasterVolume(SettingsStore::GetInt("SoundOff") == 1 ? 0.0f : 1.0f);
}

void LoginSceneScript::ShowHideSettings() {
    menus::show(PanelSettings, !menus::shown(PanelSettings));
}

void LoginSceneScript::ShowHideAboutGame() {
    // The settings panel is closed first, so the two panels do not lie on top of each other.
    if (menus::shown(PanelSettings)) menus::show(PanelSettings, false);
    menus::show(PanelAboutGame, !menus::shown(PanelAboutGame));
}

// Opening just shows the panel; closing also tidies up the editors, refreshes the widgets and
// moves the tutorial on.
void LoginSceneScript::ShowHideProfile() {
    GameSettings::PlaySound("click1");
    if (menus::shown(PanelProfile)) {
        // The editors are hidden one by one, otherwise they would still be open when the profile
        // is shown again.
        menus::show(ImgEditName, false);
        menus::show(ImgEditCountry, false);
        menus::show(PanelProfile, false);
        GetSettings();
        // Closing the profile moves the tutorial from step 1 straight to 3, in the login scene
        // only. The new step is stored before the tutorial object below is told to update.
        if (menus::activeSceneName() == "LoginScene" && SettingsStore::GetInt("TutorialStep") == 1)
            SettingsStore::SetInt("TutorialStep", 3);
        if (GameObject* t = world().FindWithTag("TutorialObject")) {
            if (auto* tutorial = t->GetComponent<TutorialScript>()) tutorial->UpdateTutorialStatus();
        }
    } else {
        menus::show(PanelProfile, true);
    }
}

void LoginSceneScript::EditName() {
    GameSettings::PlaySound("click1");
    menus::show(ImgEditName, true);
}

void LoginSceneScript::EditCountry() {
    GameSettings::PlaySound("click1");
    menus::show(ImgEditCountry, true);
}

// The field is found by its object name, so renaming that object in the scene stops saving; a
// warning is logged then.
void LoginSceneScript::SaveName() {
    GameSettings::PlaySound("click1");
    GameObject* field = world().Find("InputFieldName");
    InputField* input = field ? field->GetComponent<InputField>() : nullptr;
    if (!input) {
        log::warn("menus", "InputField with the name 'InputFieldName' not found!");
        return;
    }
    const std::string name = input->text();
    // An empty name changes nothing and keeps the editor open.
    if (name.empty()) return;
    if (Text* shown = menus::textOf(world().Find("TextProfileName"))) shown->text = name;
    SettingsStore::SetString("PlayerName", name);
    // Runs after the store is written. In the other order the refresh would put the old name back.
    GetSettings();
    menus::show(ImgEditName, false);
}

// Stores the chosen option's text as the flag. With no chooser or an index outside the list the
// old flag stays, but the editor closes and the widgets are refreshed all the same.
void LoginSceneScript::SaveCountry() {
    GameSettings::PlaySound("click1");
    GameObject* chooser = world().Find("DropdownCountry");
    Dropdown* d = chooser ? chooser->GetComponent<Dropdown>() : nullptr;
    if (d && d->value() >= 0 && size_t(d->value()) < d->options.size())
        SettingsStore::SetString("PlayerFlag", d->options[size_t(d->value())].text);
    menus::show(ImgEditCountry, false);
    GetSettings();
}

void LoginSceneScript::ShowResetPanel() {
    // The reset question takes the place of the settings panel, and HideResetPanel does not bring
    // that panel back.
    menus::show(PanelSettings, false);
    menus::show(PanelReset, true);
}

void LoginSceneScript::HideResetPanel() {
    menus::show(PanelSettings, false);
    menus::show(PanelReset, false);
}

// The order matters: the store is emptied first, then the player settings are fetched anew, and
// the values below are written last so that they hold.
void LoginSceneScript::ResetGame() {
    SettingsStore::DeleteAll();
    GameSettings::GetPlayerSettings();
    // With "LastLevel" at 1, the troop buttons that need mission 0 are available and those that
    // need mission 1 are locked.
    SettingsStore::SetInt("LastLevel", 1);
    SettingsStore::SetInt("ActiveLevel", 1);
    SettingsStore::SetInt("CameraOff", 1);
    SettingsStore::SetString("VersionNo", GameSettings::VersionNo);
    // The loading scene starts the game again; a build without one restarts at the main menu.
    menus::loadSceneOr("LoadingScene", "LoginScene");
}

// Closes one layer for each call, in the order tested here, and does nothing when none is open.
// The editors are tested before the profile they belong to; the other way round, one step back
// would close both.
void LoginSceneScript::Back() {
    if (menus::shown(PanelReset)) {
        HideResetPanel();
    } else if (menus::shown(PanelAboutGame)) {
        menus::show(PanelAboutGame, false);
    } else if (menus::shown(PanelSettings)) {
        menus::show(PanelSettings, false);
    } else if (menus::shown(ImgEditName) || menus::shown(ImgEditCountry)) {
        menus::show(ImgEditName, false);
        menus::show(ImgEditCountry, false);
    } else if (menus::shown(PanelProfile)) {
        // Goes through the toggle instead of hiding the panel directly, so the refresh and the
        // tutorial step happen here too.
        ShowHideProfile();
    }
}

}  // namespace tv
