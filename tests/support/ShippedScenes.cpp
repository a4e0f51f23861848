/*
 * Sets up the shared state and the world that a shipped scene needs, and clears the shared part
 * afterwards. Assets, project settings, input and the store outlive a single test, so
 * closeShippedScenes() has to follow or they carry over into the next one.
 */
#include "support/ShippedScenes.h"

#include "platform/assets/Assets.h"
#include "platform/audio/Audio.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/UISystem.h"

#include <gtest/gtest.h>

namespace tv::test {

bool openShippedScenes(World& world, SceneLoader& scenes) {
    Input::reset();
    Audio::openHeadless();
    Screen::setSize(1920, 1080);
    const auto project = Assets::resolve("ProjectSettings", {".json"});
    EXPECT_TRUE(project) << "no ProjectSettings.json in the assets";
    // EXPECT_TRUE records a failure but does not stop, so this return keeps the empty result from
    // being dereferenced.
    if (!project) return false;
    ProjectSettings::load(Assets::readJson(*project), project->string());
    world.addSystem<InputSystem>();
    UISystem::install(world);
    world.setSceneLoader(&scenes);
    return true;
}

void closeShippedScenes() {
    // A scene's nested prefabs stay cached as assets; none may outlive the test's world.
    Assets::reload();
    ProjectSettings::reset();
    Input::reset();
    SettingsStore::openInMemory();
}

}  // namespace tv::test
