#pragma once
// Builds object trees from prefab and scene JSON into asset objects.
//
// A node: {"name", "tag", "layer", "active", "position": [x,y,z], "rotation": [ex,ey,ez] (degrees),
//          "scale", "components": [{"type": "X", "enabled": true, <field>: <value>...}],
//          "children": [node...]}
// or a nested prefab instance: {"prefab": "Prefabs/HealthBar", <the same keys as overrides>,
//          "overrides": {"Child/Path": {"ComponentType": {<field>: <value>}}}} ("" is the instance root).
// Object references in fields: {"ref": "Path/From/Root"} or {"asset": "Prefabs/..."}.
#include "platform/core/GameObject.h"

#include <memory>
#include <string>
#include <vector>

namespace tv {

struct AssetTree {
    std::vector<std::unique_ptr<GameObject>> objects;  // owns every object of the file
    std::vector<GameObject*> roots;
};

class PrefabLoader {
public:
    // Throws DataError naming `file` and the JSON pointer on any malformed part.
    static std::unique_ptr<AssetTree> buildPrefab(const nlohmann::json& j, const std::string& file);
    static std::unique_ptr<AssetTree> buildScene(const nlohmann::json& j, const std::string& file);
};

}  // namespace tv
