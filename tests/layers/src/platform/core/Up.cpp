#include "platform/core/World.h"
#include "settings/GameSettings.h"
