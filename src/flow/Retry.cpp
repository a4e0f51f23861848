#include "flow/Retry.h"

#include "platform/core/World.h"

namespace tv {

TV_REFLECT(Retry) {
    r.op("RetryLogin", &Retry::RetryLogin);
}

void Retry::RetryLogin() {
    world().LoadScene("LoadingScene");
}

}  // namespace tv
