#pragma once
// Scenes are assets/Scenes/<Name>.scene.json; this loader builds them into a world.
#include "platform/core/World.h"

namespace tv {

class SceneFiles final : public SceneLoader {
public:
    bool exists(std::string_view sceneName) override;
    // Reports a malformed scene in the log (file and JSON pointer) and builds nothing.
    bool load(World& world, std::string_view sceneName) override;
};

}  // namespace tv
