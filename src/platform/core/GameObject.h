#pragma once
#include "platform/core/Component.h"
#include "platform/core/Transform.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

class World;

class GameObject final : public Object {
public:
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag);
    bool CompareTag(std::string_view t) const { return tag_ == t; }

    int layer() const { return layer_; }
    void setLayer(int layer);
    const std::string& layerName() const;
    // False (and no change) when the name is not a layer of the project settings.
    bool setLayer(std::string_view layerName);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    GameObject* child(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    size_t childCount() const { return children_.size(); }
    GameObject* root();
    // Keeps the world position, rotation and scale unless told otherwise.
    void setParent(GameObject* parent, bool worldPositionStays = true);
    bool isChildOf(const GameObject& ancestor) const;
    // A descendant by path of names ("Canvas/Panel/Text"); inactive children are found too.
    GameObject* find(std::string_view path) const;
    std::string path() const;  // names from the root, separated by '/'

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    Component* GetComponent(const TypeInfo& type) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        return static_cast<T&>(attach(std::unique_ptr<Component>(new T(std::forward<Args>(args)...))));
    }
    Component& AddComponent(const TypeInfo& type);

    // Calls the operation `op` on every component of this object that has it; no receiver needed.
    void SendMessage(std::string_view op, const Value& arg = {});
    // The same on this object and all its descendants.
    void BroadcastMessage(std::string_view op, const Value& arg = {});

    // Asset objects belong to no world: they are never updated and never found by lookups.
    static std::unique_ptr<GameObject> createDetached(std::string name, GameObject* parent);
    using ObjectFactory = std::function<GameObject&(std::string name, GameObject* parent)>;
    // Copies the tree (names, tags, layers, activation, transforms, components and their fields);
    // `map` records which copy belongs to which original. References are fixed by remapTree.
    static GameObject& cloneTree(const GameObject& src, GameObject* parent, CloneMap& map,
                                 const ObjectFactory& make);
    static void remapTree(GameObject& root, const CloneMap& map);

    World* world() const { return world_; }
    bool isAsset() const { return world_ == nullptr; }
    bool destroying() const { return destroying_; }
    uint64_t serial() const { return serial_; }
    bool persistent() const { return persistent_; }

    // What a tree is made of (children and their order, components, activation, enabled flags,
    // destruction) stamps the changed object and its ancestors with the current epoch, so a
    // reader of a whole subtree (the interface layout) can tell it is unchanged without walking
    // it. Changes made after beginChangeEpoch() returned E stamp at least E.
    uint64_t subtreeChangedAt() const { return subtreeChangedAt_; }
    static uint64_t beginChangeEpoch();
    void markChanged();
    // Counts setParent calls that moved an object, in every world: ancestors change only then.
    static uint64_t reparentCount();

private:
    friend class World;
    friend class Component;
    friend class Behaviour;
    GameObject(World* world, std::string name);
    Component& attach(std::unique_ptr<Component> c);
    void refreshActive(bool parentActive);
    // How many components took the message (here, and below for a broadcast).
    size_t deliverMessage(std::string_view op, const Value& arg);
    size_t broadcastMessage(std::string_view op, const Value& arg);
    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const;

    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroying_ = false;
    bool persistent_ = false;
    bool inTagIndex_ = false;
    bool dead_ = false;
    bool woken_ = false;  // its behaviours have had Awake (or will, once active)
    uint64_t serial_ = 0;
    uint64_t subtreeChangedAt_ = 0;
    Transform transform_{*this};
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

template <class T>
void GameObject::collectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && !isAsset()) return;
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    for (GameObject* ch : children_) ch->collectInChildren(out, includeInactive);
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    collectInChildren(out, includeInactive);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (includeInactive || activeInHierarchy_ || isAsset()) {
        if (T* t = GetComponent<T>()) return t;
    }
    for (GameObject* ch : children_) {
        if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->parent_) {
        if (T* t = g->GetComponent<T>()) return t;
    }
    return nullptr;
}

}  // namespace tv
