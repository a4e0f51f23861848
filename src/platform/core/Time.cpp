/*
 * Reads and sets the clock of the current world, so a World must exist before any call here. While
 * a fixed step runs, time and deltaTime answer with the fixed values instead of the frame's.
 */
#include "platform/core/Time.h"

#include "platform/core/World.h"

namespace tv {

float Time::timeScale() {
    return World::current().clock().timeScale;
}
void Time::setTimeScale(float scale) {
    // A negative scale is stored as 0, which pauses game time.
    World::current().clock().timeScale = scale < 0 ? 0 : scale;
}
float Time::deltaTime() {
    const Clock& c = World::current().clock();
    return c.inFixedStep ? c.fixedDeltaTime : c.deltaTime;
}
float Time::unscaledDeltaTime() {
    return World::current().clock().unscaledDeltaTime;
}
float Time::fixedDeltaTime() {
    return World::current().clock().fixedDeltaTime;
}
float Time::time() {
    const Clock& c = World::current().clock();
    return float(c.inFixedStep ? c.fixedTime : c.time);
}
float Time::unscaledTime() {
    return float(World::current().clock().unscaledTime);
}
uint64_t Time::frameCount() {
    return World::current().clock().frameCount;
}

}  // namespace tv
