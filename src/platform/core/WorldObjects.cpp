// Creating objects and copying trees of them (prefabs, live objects, whole scenes).
#include "platform/core/World.h"

namespace tv {

// Appending with a rising serial keeps objects_ in creation order, which Find depends on for its
// first match. woken_ isn't set here: the caller decides when reactions may start.
GameObject& World::newObject(std::string name, GameObject* parent) {
    objects_.push_back(std::unique_ptr<GameObject>(new GameObject(this, std::move(name))));
    GameObject& go = *objects_.back();
    go.serial_ = nextSerial_++;
    if (parent) {
        go.parent_ = parent;
        parent->children_.push_back(&go);
        go.activeInHierarchy_ = parent->activeInHierarchy_;
    }
    go.markChanged();
    return go;
}

GameObject& World::CreateGameObject(std::string name, GameObject* parent) {
    GameObject& go = newObject(std::move(name), parent);
    // There are no copied components to wait for, so the object counts as woken at once and a
    // later activation can wake what has been added.
    go.woken_ = true;
    return go;
}

GameObject& World::cloneTree(const GameObject& src, GameObject* parent, CloneMap& map) {
    return GameObject::cloneTree(src, parent, map, [this](std::string name, GameObject* p) -> GameObject& {
        return newObject(std::move(name), p);
    });
}

// The order matters: clone, place, rename, remap, and only then wake, so that Awake sees the
// copy's final position, name and references.
GameObject& World::Instantiate(const GameObject& original, GameObject* parent) {
    CloneMap map;
    GameObject& copy = cloneTree(original, parent, map);
    // A nested original copied to the top level would lose what its parents add to its transform,
    // so the world values are taken over. A local scale of 0.5 under a parent scaled by 2 becomes
    // 1.
    if (!parent && original.parent_) {
        copy.transform_.setPosition(original.transform_.position());
        copy.transform_.setRotation(original.transform_.rotation());
        copy.transform_.localScale_ = original.transform_.lossyScale();
        copy.transform_.touch();
    }
    copy.name_ += "(Clone)";
    GameObject::remapTree(copy, map);
    wake(copy);
    return copy;
}

GameObject& World::Instantiate(const GameObject& original, Vec3 position, Quat rotation, GameObject* parent) {
    CloneMap map;
    GameObject& copy = cloneTree(original, parent, map);
    copy.transform_.setPosition(position);
    copy.transform_.setRotation(rotation);
    copy.name_ += "(Clone)";
    GameObject::remapTree(copy, map);
    wake(copy);
    return copy;
}

// One map serves all the originals, so references between their trees can be remapped too. This
// needs three separate passes: the map is complete only after the last clone, and no Awake may run
// before every copy is remapped.
std::vector<GameObject*> World::instantiateAll(const std::vector<GameObject*>& originals) {
    CloneMap map;
    std::vector<GameObject*> copies;
    copies.reserve(originals.size());
    for (const GameObject* o : originals) copies.push_back(&cloneTree(*o, nullptr, map));
    for (GameObject* c : copies) GameObject::remapTree(*c, map);
    for (GameObject* c : copies) wake(*c);
    return copies;
}

}  // namespace tv
