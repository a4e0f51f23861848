#pragma once
// The contact damage of a plain bullet, read (and lowered) by the soldier it passes through.
#include "platform/core/Component.h"

namespace tv {

class BulletSettings : public Behaviour {
    TV_COMPONENT(BulletSettings, Behaviour)

public:
    int bullet_power = 10;
};

}  // namespace tv
