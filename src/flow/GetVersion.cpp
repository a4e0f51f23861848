/*
 * Copies a stored string into a child text element once, on start; without such an element nothing
 * is written.
 */
#include "flow/GetVersion.h"

#include "platform/core/GameObject.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Text.h"

namespace tv {

TV_REFLECT(GetVersion) {}

void GetVersion::Start() {
    txtVersion = gameObject().GetComponentInChildren<Text>(true);
    if (Text* t = txtVersion.get()) t->text = SettingsStore::GetString("VersionNo");
}

}  // namespace tv
