/*
 * Deactivates its object on start when GameSettings::TestMode is off.
 */
#include "flow/EnableIfTest.h"

#include "platform/core/GameObject.h"
#include "settings/GameSettings.h"

namespace tv {

TV_REFLECT(EnableIfTest) {}

void EnableIfTest::Start() {
    if (!GameSettings::TestMode) gameObject().SetActive(false);
}

}  // namespace tv
