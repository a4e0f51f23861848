#pragma once
// The retry button of "NoInternetScene": the loading scene again, from the start.
#include "platform/core/Component.h"

namespace tv {

class Retry : public Behaviour {
    TV_COMPONENT(Retry, Behaviour)

public:
    void RetryLogin();
};

}  // namespace tv
