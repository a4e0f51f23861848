/*
 * Gives the menu controllers null-tolerant shortcuts for finding interface parts, changing them
 * and switching scenes. A missing object, component, event system or world makes a helper do
 * nothing or return null or an empty result, so calls can be chained without checks. Troop cards
 * carry their item in the TextType text: setTroopText writes it, and textTypeOf and troopOfPressed
 * read it back.
 */
#include "menus/MenuUi.h"

#include "menus/TroopNames.h"

#include "platform/core/World.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "settings/GameSettings.h"
#include "settings/table/Units.h"

namespace tv::menus {

GameObject* selectedObject() {
    EventSystem* es = EventSystem::current();
    return es ? es->currentSelectedGameObject() : nullptr;
}

std::string textTypeOf(const GameObject* entry) {
    if (!entry) return {};
    const GameObject* t = entry->find("TextType");
    const Text* text = t ? t->GetComponent<Text>() : nullptr;
    return text ? text->text : std::string();
}

void setTroopText(GameObject* card, const std::string& item) {
    if (Text* t = textOf(card, "TextType")) t->text = item;
    if (Text* t = textOf(card, "TextName")) t->text = item.empty() ? std::string() : troopName(item);
}

void addCountryOptions(Dropdown* chooser, const std::vector<std::string>& flags) {
    if (!chooser) return;
    std::vector<OptionData> options;
    options.reserve(flags.size());
    // The flag name goes in as the option's text, which the sandbox later stores and builds
    // picture paths from.
    for (const std::string& flag : flags) options.push_back({flag, nullptr, GameSettings::CountryName(flag)});
    chooser->AddOptions(std::move(options));
}

// The pressed button and the TextType text share a parent, so the search starts there.
std::string troopOfPressed() {
    GameObject* pressed = selectedObject();
    return pressed ? textTypeOf(pressed->parent()) : std::string();
}

Image* imageOf(GameObject* go, std::string_view child) {
    // An empty child name means go itself; otherwise go becomes the child, or null when there is
    // none.
    if (go && !child.empty()) go = go->find(child);
    return go ? go->GetComponent<Image>() : nullptr;
}

Text* textOf(GameObject* go, std::string_view child) {
    if (go && !child.empty()) go = go->find(child);
    return go ? go->GetComponent<Text>() : nullptr;
}

Button* buttonOf(GameObject* go) {
    return go ? go->GetComponentInChildren<Button>(true) : nullptr;
}

void tint(Image* img, std::string_view hex) {
    if (img) img->color = GameSettings::GetColor(std::string(hex));
}

void tint(Text* txt, std::string_view hex) {
    if (txt) txt->color = GameSettings::GetColor(std::string(hex));
}

void show(GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

void show(const Ref<GameObject>& go, bool on) {
    show(go.get(), on);
}

bool shown(const Ref<GameObject>& go) {
    // Reads the object's own switch only: a panel that is on under a hidden parent still counts as
    // shown.
    return go && go->activeSelf();
}

void loadScene(std::string_view name) {
    if (World* w = World::currentOrNull()) w->LoadScene(name);
}

void loadSceneOr(std::string_view name, std::string_view fallback) {
    World* w = World::currentOrNull();
    if (!w) return;
    SceneLoader* loader = w->sceneLoader();
    // Without a loader the name cannot be checked, so the fallback is taken.
    w->LoadScene(loader && loader->exists(name) ? name : fallback);
}

std::string activeSceneName() {
    World* w = World::currentOrNull();
    return w ? w->activeSceneName() : std::string();
}

std::string itemKey(std::string_view item) {
    const UnitRow* row = findItem(item);
    // The name is compared again, so a row whose itemName differs from the request gives an empty
    // key.
    return row && row->itemName == item ? std::string(row->itemName) : std::string();
}

bool owned(std::string_view item) {
    return SettingsStore::GetInt(menus::itemKey(item)) == 1;
}

}  // namespace tv::menus
