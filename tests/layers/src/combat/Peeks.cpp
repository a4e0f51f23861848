#include "platform/render/Sprite.h"
#include "platform/render/detail/SdlRenderBackend.h"
