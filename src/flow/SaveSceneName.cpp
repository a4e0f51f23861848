/*
 * Overwrites the stored "LastScene" with the active scene's name at each start.
 */
#include "flow/SaveSceneName.h"

#include "platform/core/World.h"
#include "platform/store/SettingsStore.h"

namespace tv {

TV_REFLECT(SaveSceneName) {}

void SaveSceneName::Start() {
    SettingsStore::SetString("LastScene", world().activeSceneName());
}

}  // namespace tv
