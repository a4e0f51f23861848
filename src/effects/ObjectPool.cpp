/*
 * Hands out copies of prefabs by name, preferring an inactive copy it already holds over a new
 * one. Callers reach the pool through Instance, take a copy with GetObject and give it back with
 * ReturnObject, which merely deactivates it. The active flag is thus the sole mark of a copy being
 * in use, and a copy switched off by other means becomes available too.
 */
#include "effects/ObjectPool.h"

#include "platform/assets/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

#include <algorithm>
#include <utility>

namespace tv {

TV_REFLECT(ObjectPool) {}

namespace {

// Keys are matched exactly and with case against the first part of a prefab name.
const std::pair<const char*, const char*> kFolders[] = {
    {"vehicle", "Supports/Vehicles"},
    {"bomb", "Bombs"},
    {"panzer", "Supports/Panzers"},
    {"drone", "Supports/Drones"},
    {"cannon", "Supports/Cannons"},
    {"explotion", "Explotions"},
    {"soldier", "Soldiers"},
    {"aircraft", "Supports/Aircrafts"},
    {"tank", "Supports/Tanks"},
    {"helicopter", "Supports/Helicopters"},
    {"ballistics", "Supports/Ballistics"},
    {"bullet", "Bullets"},
};

// A copy already marked for destruction can still be referenced, so a null check alone would not
// rule it out.
bool usable(const Ref<GameObject>& copy) {
    return copy && !copy->destroying();
}

}  // namespace

ObjectPool* ObjectPool::Instance() {
    if (instance) return instance.get();
    World& w = World::current();
    if (ObjectPool* found = w.FindObjectOfType<ObjectPool>()) {
        instance = found;
    } else {
        instance = &w.CreateGameObject("ObjectPool").AddComponent<ObjectPool>();
    }
    return instance.get();
}

void ObjectPool::Awake() {
    instance = this;
}

void ObjectPool::SetMaxLimit(const std::string& prefabName, int limit) {
    maxLimits[prefabName] = limit;
}

std::string ObjectPool::FolderFor(const std::string& prefabName) {
    // "tank_type1" gives "tank" and so "Supports/Tanks". Without an underscore the whole name is
    // the key, and an unknown key falls back to "Other".
    const std::string kind = prefabName.substr(0, prefabName.find('_'));
    for (const auto& [key, folder] : kFolders) {
        if (kind == key) return folder;
    }
    return "Other";
}

std::vector<Ref<GameObject>>& ObjectPool::copiesOf(const std::string& prefabName) {
    auto& copies = pooledObjects[prefabName];
    // A copy destroyed by its own behaviour (a shell that exploded) is forgotten, so it is never
    // handed out and does not count against the cap.
    std::erase_if(copies, [](const Ref<GameObject>& c) { return !usable(c); });
    return copies;
}

GameObject* ObjectPool::GetObject(const std::string& prefabName, Vec3 pos, Quat rot) {
    newObj = nullptr;
    auto known = pooledObjects.find(prefabName);
    if (known != pooledObjects.end()) {
        // This copies the list of references, not the objects; changes to pool do not reach
        // pooledObjects.
        pool = copiesOf(prefabName);
        for (const Ref<GameObject>& copy : pool) {
            if (copy->activeInHierarchy()) continue;
            copy->transform().setPosition(pos);
            copy->transform().setRotation(rot);
            copy->SetActive(true);
            newObj = copy;
            break;
        }
    }
    if (!newObj) {
        fname = FolderFor(prefabName);
        prefab = Assets::LoadPrefab("Prefabs/" + fname + "/" + prefabName);
        if (!prefab) {
            log::warn("effects", "Prefab with name {} not found in the Resources folder.", prefabName);
            return nullptr;
        }
        auto& copies = copiesOf(prefabName);
        auto cap = maxLimits.find(prefabName);
        // Copies in use count towards the cap, so a cap of 3 with three active copies yields null.
        // A name without an entry in maxLimits has no cap, and a cap of 0 refuses new copies
        // altogether.
        if (cap != maxLimits.end() && static_cast<int>(copies.size()) >= cap->second) return nullptr;
        GameObject& copy = world().Instantiate(*prefab, pos, rot);
        copy.SetActive(true);
        copies.emplace_back(copy);
        newObj = copy;
    }
    // Reused copies are put back under the pool as well, in case they were given another parent
    // meanwhile.
    newObj->setParent(&gameObject());
    return newObj.get();
}

void ObjectPool::ReturnObject(GameObject* obj) {
    if (obj) obj->SetActive(false);
}

}  // namespace tv
