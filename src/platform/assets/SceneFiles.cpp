#include "platform/assets/SceneFiles.h"

#include "platform/assets/Assets.h"
#include "platform/assets/PrefabLoader.h"
#include "platform/core/Log.h"

namespace tv {

bool SceneFiles::exists(std::string_view sceneName) {
    return Assets::resolve("Scenes/" + std::string(sceneName), {".scene.json"}).has_value();
}

bool SceneFiles::load(World& world, std::string_view sceneName) {
    auto file = Assets::resolve("Scenes/" + std::string(sceneName), {".scene.json"});
    if (!file) {
        log::error("assets", "scene '{}' not found", sceneName);
        return false;
    }
    try {
        // The scene's own tree stays an asset only while it is copied into the world.
        auto tree = PrefabLoader::buildScene(Assets::readJson(*file), file->string());
        world.instantiateAll(tree->roots);
        return true;
    } catch (const DataError& e) {
        log::error("assets", "{}", e.what());
        return false;
    }
}

}  // namespace tv
