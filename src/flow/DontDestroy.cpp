#include "flow/DontDestroy.h"

#include "platform/core/World.h"

namespace tv {

TV_REFLECT(DontDestroy) {}

void DontDestroy::Awake() {
    if (instance && instance.get() != this) {
        // Deactivated at once, not only at the end of the frame: the copy's other components must
        // not start (a second music voice) and lookups by tag must keep finding the first one.
        gameObject().SetActive(false);
        world().Destroy(&gameObject());
        return;
    }
    instance = this;
    world().DontDestroyOnLoad(gameObject());
}

}  // namespace tv
