/*
 * Reports offline play when either the run's flag or the stored setting asks for it.
 */
#include "services/OfflineMode.h"

#include "platform/store/SettingsStore.h"

namespace tv {

bool OfflineMode::on() {
    return forRun_ || SettingsStore::GetInt("OfflineMode") == 1;
}

}  // namespace tv
