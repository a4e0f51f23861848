/*
 * Carries one setting between the store and a Toggle on or below this object: read once in Start,
 * written whenever the handler runs. Without a toggle neither does anything.
 */
#include "menus/OfflineToggle.h"

#include "platform/core/GameObject.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Toggle.h"

namespace tv {

TV_REFLECT(OfflineToggle) {
    r.op("OfflineOnOff", &OfflineToggle::OfflineOnOff);
}

void OfflineToggle::Start() {
    if (Toggle* t = gameObject().GetComponentInChildren<Toggle>())
        t->SetIsOnWithoutNotify(SettingsStore::GetInt("OfflineMode") == 1);
}

void OfflineToggle::OfflineOnOff() {
    if (const Toggle* t = gameObject().GetComponentInChildren<Toggle>())
        SettingsStore::SetInt("OfflineMode", t->isOn() ? 1 : 0);
}

}  // namespace tv
