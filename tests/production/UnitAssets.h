#pragma once
// Unit assets for the factory's tests, written into a test's own asset folder.
#include "support/TestWorld.h"

#include <string>
#include <utility>

namespace tv::test {

// Stand-ins for the unit assets: a soldier with an inactive child (layers reach it too),
// machines of every kind, the health bar and the marker's impact sign.
inline void writeUnitAssets(const test::TempDir& dir) {
    for (int t = 1; t <= 9; ++t) {
        const std::string name = "soldier_type" + std::to_string(t);
        dir.write("Prefabs/Supports/Soldiers/" + name + ".prefab.json",
                  R"({"name": ")" + name + R"(", "children": [{"name": "Gun", "active": false}]})");
    }
    const std::pair<const char*, const char*> machines[] = {
        {"Vehicles", "vehicle"},      {"Tanks", "tank"},
        {"Panzers", "panzer"},        {"Cannons", "cannon"},
        {"Ballistics", "ballistics"}, {"Helicopters", "helicopter"},
        {"Aircrafts", "aircraft"},    {"Drones", "drone"}};
    for (auto [folder, kind] : machines) {
        for (int t = 1; t <= 5; ++t) {
            const std::string name = std::string(kind) + "_type" + std::to_string(t);
            dir.write(
                std::string("Prefabs/Supports/") + folder + "/" + name + ".prefab.json",
                R"({"name": ")" + name + R"(", "scale": [0.5, 0.5, 1], "children": [{"name": "Wheel"}]})");
        }
    }
    dir.write("Prefabs/Other/HealthBar.prefab.json", R"({"name": "HealthBar"})");
    dir.write("Prefabs/SetTarget.prefab.json", R"({"name": "SetTarget"})");
    dir.write("Prefabs/selection.prefab.json", R"({"name": "selection"})");
}

}  // namespace tv::test
