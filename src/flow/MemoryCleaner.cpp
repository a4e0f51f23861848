/*
 * Runs one release pass over the sprite cache at start and logs the count.
 */
#include "flow/MemoryCleaner.h"

#include "platform/core/Log.h"
#include "platform/render/Sprite.h"

namespace tv {

TV_REFLECT(MemoryCleaner) {}

void MemoryCleaner::Start() {
    const size_t released = Sprites::releaseUnused();
    log::debug("flow", "released {} unused pictures", released);
}

}  // namespace tv
