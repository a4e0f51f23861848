#pragma once
// Keeps the copies of assets it has spawned, by asset name, and hands out an inactive copy
// instead of spawning a new one. It is also the parent of the player's infantry squads.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

#include <map>
#include <string>
#include <vector>

namespace tv {

class ObjectPool : public Behaviour {
    TV_COMPONENT(ObjectPool, Behaviour)

public:
    static inline Ref<ObjectPool> instance;

    Ref<GameObject> newObj;
    std::vector<Ref<GameObject>> pool;
    std::string fname;
    Ref<GameObject> prefab;
    std::map<std::string, std::vector<Ref<GameObject>>> pooledObjects;
    std::map<std::string, int> maxLimits;

    // The live pool: the known one, else one found in the world, else a new "ObjectPool" object.
    static ObjectPool* Instance();

    void Awake() override;

    void SetMaxLimit(const std::string& prefabName, int limit);
    // An inactive copy of the asset moved to pos and rot and activated, or a new copy; null when
    // the asset does not exist or the cap of copies is reached.
    GameObject* GetObject(const std::string& prefabName, Vec3 pos, Quat rot);
    void ReturnObject(GameObject* obj);

    // The resource folder under "Prefabs/" by the part of the name before its first "_".
    static std::string FolderFor(const std::string& prefabName);

private:
    std::vector<Ref<GameObject>>& copiesOf(const std::string& prefabName);
};

}  // namespace tv
