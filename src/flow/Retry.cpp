/*
 * Both handlers end by loading "LoadingScene"; the offline one stores its flag first, so it is set
 * before the load is requested.
 */
#include "flow/Retry.h"

#include "platform/core/World.h"
#include "platform/store/SettingsStore.h"

namespace tv {

TV_REFLECT(Retry) {
    r.op("RetryLogin", &Retry::RetryLogin);
    r.op("PlayOffline", &Retry::PlayOffline);
}

void Retry::RetryLogin() {
    world().LoadScene("LoadingScene");
}

void Retry::PlayOffline() {
    SettingsStore::SetInt("OfflineMode", 1);
    RetryLogin();
}

}  // namespace tv
