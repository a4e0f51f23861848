/*
 * Registers bullet_power by name for the reflection of BulletSettings.
 */
#include "combat/BulletSettings.h"

namespace tv {

TV_REFLECT(BulletSettings) {
    r.field("bullet_power", &BulletSettings::bullet_power);
}

}  // namespace tv
