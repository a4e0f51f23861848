#pragma once
// The running game: every live object, the clock, scheduled steps, sequences, scenes and the
// engine systems (physics, drawing, input, audio) that plug into the frame.
//
// Frame order (step):
//   fixed steps as game time requires (FixedUpdate, then each system's fixedStep: physics, contacts)
//   input (systems' beforeUpdate) · Start of new behaviours · Update · scheduled steps · sequences
//   LateUpdate · deferred destruction · scene change · draw · end-of-frame sequences · endFrame
#include "platform/core/Coroutine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tv {

class World;

class System {
public:
    virtual ~System() = default;
    virtual void fixedStep(World&, float /*dt*/) {}
    virtual void beforeUpdate(World&) {}
    virtual void draw(World&) {}
    virtual void endFrame(World&) {}
    // The object is being destroyed now; it still has its components.
    virtual void objectDestroyed(GameObject&) {}
    virtual void layerChanged(GameObject&) {}
    virtual void activeChanged(GameObject&) {}
};

// Builds a scene's objects into the world; provided by the asset layer.
class SceneLoader {
public:
    virtual ~SceneLoader() = default;
    virtual bool exists(std::string_view sceneName) = 0;
    virtual bool load(World& world, std::string_view sceneName) = 0;
};

struct AsyncOperation {
    float progress = 0;  // reaches 0.9 when loaded, 1 once the scene is active
    bool isDone = false;
    bool allowSceneActivation = true;
};

struct SequenceRecord {
    uint64_t id = 0;
    Ref<Behaviour> owner;
    Task::Handle root;
    coro::coroutine_handle<> current;
    bool handoff = false;  // `current` is to run now, in the same resume (see Coroutine.cpp)
    WaitState wait;
    bool running = false;
    bool stopped = false;
    bool done = false;
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world the game runs in: the last one created that is still alive.
    static World& current();
    static World* currentOrNull();

    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }

    GameObject& CreateGameObject(std::string name, GameObject* parent = nullptr);
    // A copy of `original` (a prefab asset or a live object) with "(Clone)" after its name;
    // its components wake at once.
    GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr);
    GameObject& Instantiate(const GameObject& original, Vec3 position, Quat rotation,
                            GameObject* parent = nullptr);
    // Copies several trees at once, so references between them follow the copies (scenes).
    std::vector<GameObject*> instantiateAll(const std::vector<GameObject*>& originals);
    // Destroyed at the end of this frame, or after `delay` seconds of game time.
    void Destroy(GameObject* go, float delay = 0);
    // A component goes at the end of the frame too; a behaviour is disabled at once.
    void Destroy(Component* c);
    void DontDestroyOnLoad(GameObject& go);

    // Lookups see active objects only unless told otherwise, and go in creation order.
    GameObject* Find(std::string_view nameOrPath) const;
    GameObject* FindWithTag(std::string_view tag, bool includeInactive = false) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag, bool includeInactive = false) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    std::vector<GameObject*> roots() const;

    void step(float realDelta);

    // Scenes are built by the installed loader in the frame's scene-change phase.
    void setSceneLoader(SceneLoader* loader) { sceneLoader_ = loader; }
    SceneLoader* sceneLoader() const { return sceneLoader_; }
    bool LoadScene(std::string_view name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    const std::string& activeSceneName() const { return activeScene_; }
    void setActiveSceneName(std::string name) { activeScene_ = std::move(name); }
    // Builds the scene now, outside the frame (start-up and tests).
    bool loadSceneNow(std::string_view name);

    template <class T, class... Args>
    T& addSystem(Args&&... args) {
        auto s = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *s;
        systems_.push_back(std::move(s));
        return ref;
    }
    template <class T>
    T* getSystem() const {
        for (const auto& s : systems_) {
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<System>>& systems() const { return systems_; }

    // Engine internals used by GameObject and Behaviour.
    void addInvoke(Behaviour& b, std::string_view op, float delay, float rate);
    void cancelInvokes(const Behaviour& b, std::string_view op, bool all);
    bool isInvoking(const Behaviour& b, std::string_view op, bool any) const;
    uint64_t startSequence(Behaviour& b, Task task);
    void stopSequence(uint64_t id);
    void stopSequences(const Behaviour& b);
    size_t sequenceCount() const;
    void runStartsNow() { runStarts(); }

private:
    friend class GameObject;
    friend class Behaviour;
    friend struct WaitAwaiter;

    struct InvokeEntry {
        Ref<Behaviour> target;
        std::string op;
        double due;
        float rate;  // < 0: once
        uint64_t order;
    };
    struct DelayedDestroy {
        Ref<GameObject> target;
        double due;
    };
    using TagIndex = std::unordered_map<std::string, std::vector<GameObject*>, StringHash, std::equal_to<>>;

    GameObject& newObject(std::string name, GameObject* parent);
    GameObject& cloneTree(const GameObject& src, GameObject* parent, CloneMap& map);
    void wake(GameObject& go);
    void registerBehaviour(Behaviour& b);
    void enableBehaviour(Behaviour& b);
    void disableBehaviour(Behaviour& b);
    void tagChanged(GameObject& go, const std::string& oldTag);
    void activeChanged(GameObject& go, bool nowActive);
    void destroyNow(GameObject& go);
    void destroyComponentNow(Component& c);
    void flushDestroyed();
    void runStarts();
    void runFixedSteps();
    void runInvokes();
    void runSequences(bool endOfFrame);
    void resume(SequenceRecord& r);
    static void release(SequenceRecord& r);
    static void halt(SequenceRecord& r);
    enum class WakeFrom { Creation, Activation };
    void wakeUp(Behaviour& b, WakeFrom from);
    void tearDown(Behaviour& b);
    static bool canUpdate(const Behaviour* b);
    void runBehaviours(void (Behaviour::*reaction)());
    void changeScene();

    Clock clock_;
    World* previous_ = nullptr;
    uint64_t nextSerial_ = 1;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Behaviour*> behaviours_;  // creation order; null where destroyed
    std::vector<Ref<Behaviour>> startQueue_;
    TagIndex tags_;
    std::vector<InvokeEntry> invokes_;
    uint64_t invokeOrder_ = 0;
    std::vector<std::unique_ptr<SequenceRecord>> sequences_;
    uint64_t nextSequence_ = 1;
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> componentQueue_;
    std::vector<DelayedDestroy> delayedDestroys_;
    bool anyDestroyed_ = false;
    std::vector<std::unique_ptr<System>> systems_;
    SceneLoader* sceneLoader_ = nullptr;
    std::string activeScene_;
    std::string pendingScene_;
    std::string asyncScene_;
    std::shared_ptr<AsyncOperation> pendingAsync_;
    int asyncFrames_ = 0;
};

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
    for (const auto& go : objects_) {
        if (go->destroying_ || (!includeInactive && !go->activeInHierarchy_)) continue;
        if (T* t = go->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (const auto& go : objects_) {
        if (go->destroying_ || (!includeInactive && !go->activeInHierarchy_)) continue;
        for (const auto& c : go->components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
    }
    return out;
}

// Shorthands on the current world, for game code.
inline GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr) {
    return World::current().Instantiate(original, parent);
}
inline GameObject& Instantiate(const GameObject& original, Vec3 position, Quat rotation,
                               GameObject* parent = nullptr) {
    return World::current().Instantiate(original, position, rotation, parent);
}
inline void Destroy(GameObject* go, float delay = 0) {
    World::current().Destroy(go, delay);
}
inline void Destroy(GameObject& go, float delay = 0) {
    World::current().Destroy(&go, delay);
}

}  // namespace tv
