#include "production/CreateManagerScript.h"
#include "combat/SoldierScript.h"
