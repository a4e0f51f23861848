#pragma once
// The buttons of "NoInternetScene": the loading scene again, from the start; or, for a player with
// no network to wait for, the same after switching the stored "OfflineMode" on.
#include "platform/core/Component.h"

namespace tv {

class Retry : public Behaviour {
    TV_COMPONENT(Retry, Behaviour)

public:
    void RetryLogin();
    void PlayOffline();
};

}  // namespace tv
