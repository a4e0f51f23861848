#pragma once
#include "platform/core/Coroutine.h"
#include "platform/core/Reflection.h"

namespace tv {

class GameObject;
class Transform;
class World;

// Anything attached to a game object. Behaviours (below) add the lifecycle.
class Component : public Object {
public:
    using Super = void;
    static const TypeInfo& staticType();
    virtual const TypeInfo& typeInfo() const { return staticType(); }

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    World& world() const;
    const std::string& name() const;
    const std::string& tag() const;

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class World;
    friend class Behaviour;
    GameObject* owner_ = nullptr;
};

class Behaviour : public Component {
    TV_COMPONENT(Behaviour, Component)

public:
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;

    // Reactions, called by the engine in its frame order.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // A behaviour without its own FixedUpdate, Update or LateUpdate reaches these once; the
    // world then leaves it out of that pass (so an override never calls them).
    virtual void FixedUpdate() { reactionUnused(kFixedUpdateBit); }
    virtual void Update() { reactionUnused(kUpdateBit); }
    virtual void LateUpdate() { reactionUnused(kLateUpdateBit); }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
    virtual void OnCollisionEnter2D(Collision2D& /*collision*/) {}
    virtual void OnCollisionExit2D(Collision2D& /*collision*/) {}

    // Scheduled named steps on game time: run the operation `op` of this behaviour after `delay`
    // seconds, or every `rate` seconds starting after `delay`. They end with the object.
    void Invoke(std::string_view op, float delay);
    void InvokeRepeating(std::string_view op, float delay, float rate);
    void CancelInvoke();
    void CancelInvoke(std::string_view op);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view op) const;

    // Timed sequences: they stop when the object is deactivated or destroyed.
    uint64_t StartCoroutine(Task task);
    bool StartCoroutine(std::string_view op);
    void StopCoroutine(uint64_t id);
    void StopAllCoroutines();

    bool awoken() const { return awoken_; }
    bool started() const { return started_; }

protected:
    Behaviour() = default;

private:
    friend class World;
    friend class GameObject;
    static constexpr uint8_t kFixedUpdateBit = 1, kUpdateBit = 2, kLateUpdateBit = 4;
    void reactionUnused(uint8_t bit);
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
    uint32_t slot_ = UINT32_MAX;  // index in the world's update list
};

template <class T>
Reflector<T>& Reflector<T>::op(const char* name, Task (T::*fn)()) {
    return addOp(name, ArgKind::None, [fn](Component& c, const Value&) {
        auto& b = static_cast<T&>(c);
        b.StartCoroutine((b.*fn)());
    });
}

}  // namespace tv
