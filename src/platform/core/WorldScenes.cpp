// Scene changes: by name now, in the frame's scene-change phase, or over a few frames.
#include "platform/core/World.h"

#include "platform/core/Log.h"

#include <algorithm>

namespace tv {

// True means the name was accepted, not that the scene is loaded; changeScene does that later in
// the frame. A second call before then replaces the first.
bool World::LoadScene(std::string_view name) {
    if (!sceneLoader_ || !sceneLoader_->exists(name)) {
        log::error("core", "scene '{}' not found", name);
        return false;
    }
    pendingScene_ = std::string(name);
    return true;
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(std::string_view name) {
    if (!sceneLoader_ || !sceneLoader_->exists(name)) {
        log::error("core", "scene '{}' not found", name);
        return nullptr;
    }
    pendingAsync_ = std::make_shared<AsyncOperation>();
    asyncScene_ = std::string(name);
    asyncFrames_ = 0;
    return pendingAsync_;
}

bool World::loadSceneNow(std::string_view name) {
    if (!sceneLoader_) return false;
    // Only the root's persistent_ counts, which is why DontDestroyOnLoad sets it there. The flush
    // below frees the old objects before the loader adds new ones.
    for (GameObject* r : roots()) {
        if (!r->persistent_) destroyNow(*r);
    }
    flushDestroyed();
    activeScene_ = std::string(name);
    return sceneLoader_->load(*this, name);
}

void World::changeScene() {
    if (!pendingScene_.empty()) {
        // Moved out before loading, so a LoadScene made during the load stays pending for the next
        // frame.
        const std::string name = std::move(pendingScene_);
        pendingScene_.clear();
        loadSceneNow(name);
        return;
    }
    if (!pendingAsync_) return;
    ++asyncFrames_;
    // Progress reads 0.45 after the first frame and 0.9 from the second on. It stays there until
    // allowSceneActivation is true, and becomes 1 only after the load.
    pendingAsync_->progress = std::min(0.9f, 0.45f * float(asyncFrames_));
    if (asyncFrames_ >= 2 && pendingAsync_->allowSceneActivation) {
        auto op = std::move(pendingAsync_);
        pendingAsync_.reset();
        loadSceneNow(asyncScene_);
        op->progress = 1;
        op->isDone = true;
    }
}

}  // namespace tv
