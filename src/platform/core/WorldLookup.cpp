// Finding objects by name, path and tag; the tag index in creation order.
#include "platform/core/World.h"

#include <algorithm>

namespace tv {
namespace {

// The order of every list in tags_. The binary searches below depend on it.
bool bySerial(const GameObject* a, const GameObject* b) {
    return a->serial() < b->serial();
}

}  // namespace

// Expects go.tag_ to hold the new tag already and `oldTag` the one it was indexed under. With a
// wrong `oldTag` the entry wouldn't be found and the pointer would stay in the old list.
void World::tagChanged(GameObject& go, const std::string& oldTag) {
    if (go.inTagIndex_) {
        auto it = tags_.find(oldTag);
        if (it != tags_.end()) {
            auto& v = it->second;
            auto pos = std::lower_bound(v.begin(), v.end(), &go, bySerial);
            if (pos != v.end() && *pos == &go) v.erase(pos);
        }
        go.inTagIndex_ = false;
    }
    // Untagged and dead objects are kept out of the index, so looking up "Untagged" finds nothing.
    if (go.tag_.empty() || go.tag_ == "Untagged" || go.dead_) return;
    auto& v = tags_[go.tag_];
    // A newly made object has the highest serial and is simply appended. An older one is put in
    // its place: serial 5 goes between 3 and 8.
    if (v.empty() || v.back()->serial_ < go.serial_) {
        v.push_back(&go);
    } else {
        v.insert(std::lower_bound(v.begin(), v.end(), &go, bySerial), &go);
    }
    go.inTagIndex_ = true;
}

// A slash anywhere makes the argument a path from a root; otherwise it is a plain name matched at
// any depth. Inactive objects and those being destroyed are never returned.
GameObject* World::Find(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') != std::string_view::npos) {
        std::string_view path = nameOrPath;
        while (!path.empty() && path.front() == '/') path.remove_prefix(1);
        const size_t slash = path.find('/');
        const std::string_view rootName = path.substr(0, slash);
        // "/Menu/Panel/Title" gives the root name "Menu" and the rest "Panel/Title".
        const std::string_view rest =
            slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        for (const auto& go : objects_) {
            if (go->parent_ || go->destroying_ || go->name_ != rootName) continue;
            // Roots may share a name, so a missing or inactive result under one moves the search
            // on to the next.
            GameObject* found = go->find(rest);
            if (found && found->activeInHierarchy_) return found;
        }
        return nullptr;
    }
    for (const auto& go : objects_) {
        if (!go->destroying_ && go->activeInHierarchy_ && go->name_ == nameOrPath) return go.get();
    }
    return nullptr;
}

// The list is in creation order, so the oldest match wins.
GameObject* World::FindWithTag(std::string_view tag, bool includeInactive) const {
    auto it = tags_.find(tag);
    if (it == tags_.end()) return nullptr;
    for (GameObject* go : it->second) {
        if (!go->destroying_ && (includeInactive || go->activeInHierarchy_)) return go;
    }
    return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag, bool includeInactive) const {
    std::vector<GameObject*> out;
    auto it = tags_.find(tag);
    if (it == tags_.end()) return out;
    out.reserve(it->second.size());
    for (GameObject* go : it->second) {
        if (!go->destroying_ && (includeInactive || go->activeInHierarchy_)) out.push_back(go);
    }
    return out;
}

// Includes inactive roots and those marked for destruction; only dead ones, which wait in objects_
// for the flush, are left out. The result is a separate vector, so loadSceneNow can destroy
// objects while walking it.
std::vector<GameObject*> World::roots() const {
    std::vector<GameObject*> out;
    for (const auto& go : objects_) {
        if (!go->parent_ && !go->dead_) out.push_back(go.get());
    }
    return out;
}

}  // namespace tv
