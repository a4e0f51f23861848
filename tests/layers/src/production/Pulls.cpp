#include "battle/GameManager.h"
#include "camera/Follow.h"
#include "machines/GunScript.h"
#include "settings/GameSettings.h"
#include <vector>
