#pragma once
// What a test needs to load one of the game's own scenes from assets/: the project's layers and
// tags, a headless audio device, input and the interface on a 1920x1080 screen, and `scenes` as
// the world's loader. The store is left to the test, which fills it first.
namespace tv {
class SceneLoader;
class World;
}  // namespace tv

namespace tv::test {

// False (with a failure recorded) when the shipped ProjectSettings.json cannot be found.
bool openShippedScenes(World& world, SceneLoader& scenes);
// Forgets the cached assets and project settings, and empties the store.
void closeShippedScenes();

}  // namespace tv::test
