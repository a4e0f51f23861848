#include "machines/GunScript.h"
#include "effects/FireScript.h"
#include "combat/SoldierScript.h"
