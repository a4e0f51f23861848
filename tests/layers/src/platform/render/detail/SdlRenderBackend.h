#pragma once
#include <SDL.h>
#include "platform/render/Public.h"
