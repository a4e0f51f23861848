#include "platform/render/detail/SdlRenderBackend.h"
#include "platform/input/Input.h"
#include <SDL_image.h>
