#include "app/App.h"

#include "platform/core/World.h"

namespace tv {
int runApp(int, char**) {
    World world;
    for (int i = 0; i < 10; ++i) world.step(1.0f / 60);
    return 0;
}
}  // namespace tv
