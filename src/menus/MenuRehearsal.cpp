#include "menus/MenuRehearsal.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"

namespace tv {

TV_REFLECT(MenuRehearsal) {}

void MenuRehearsal::Start() {
    if (!SettingsStore::HasKey(kKey)) return;
    const std::string value = SettingsStore::GetString(kKey);
    // The battle's own rehearsals ("victory", "pause", …) are left for the battle scene.
    if (!value.starts_with(kPress)) return;
    SettingsStore::DeleteKey(kKey);
    std::string rest = value.substr(std::string_view(kPress).size());
    for (size_t at = 0; at <= rest.size();) {
        const size_t end = std::min(rest.find(';', at), rest.size());
        if (end > at) presses_.push_back(rest.substr(at, end - at));
        at = end + 1;
    }
}

void MenuRehearsal::Update() {
    if (next_ >= presses_.size()) return;
    const std::string& path = presses_[next_++];
    GameObject* go = world().Find(path);
    Button* button = go ? go->GetComponent<Button>() : nullptr;
    if (!button) {
        log::warn("menus", "rehearsal: no button at '{}' to press", path);
        return;
    }
    // The controllers read the pressed element from the selection, as after a real press.
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(go);
    button->Press();
}

}  // namespace tv
