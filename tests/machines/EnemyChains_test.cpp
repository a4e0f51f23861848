// The enemy command's support chains with the real machine prefabs: a drawn code of a ground kind
// brings that machine to the enemy's home, mirrored and driving left, and the kind keeps coming.
#include "machines/MachineTestWorld.h"
#include "machines/TankScript.h"
#include "machines/VehicleScript.h"
#include "platform/store/SettingsStore.h"
#include "production/EnemyManagerScript.h"

#include <map>
#include <string>

namespace tv::test {
namespace {

using EnemyChainTest = MachineTest;

TEST_F(EnemyChainTest, EachGroundKindDrawnKeepsComingMirroredAndReversed) {
    SettingsStore::openInMemory();
    SettingsStore::SetInt("ActiveLevel", 5);
    GameObject& holder = world->CreateGameObject("EnemyManager");
    auto& command = holder.AddComponent<EnemyManagerScript>();
    command.createManager = &factory->gameObject();
    frames(1);
    struct Case {
        const char* code;
        const char* unit;
    };
    for (const Case c : {Case{"2-4", "vehicle_type4(Clone)"}, Case{"4-2", "panzer_type2(Clone)"},
                         Case{"5-3", "tank_type3(Clone)"}}) {
        SCOPED_TRACE(c.code);
        command.supports = {c.code};
        power->rightCount = 100;
        gm->rightPower = 100;  // what the command reads of the enemy's power
        command.CreateSupport();
        std::vector<GameObject*> units;
        for (GameObject* go : world->FindGameObjectsWithTag("right")) {
            if (go->name() == c.unit) units.push_back(go);
        }
        ASSERT_EQ(units.size(), 1u);
        GameObject& u = *units.front();
        EXPECT_LT(u.transform().localScale().x, 0) << "mirrored";
        float speed = 0;
        if (auto* v = u.GetComponent<VehicleScript>()) speed = v->motorSpeed;
        if (auto* t = u.GetComponent<TankScript>()) speed = t->motorSpeed;
        EXPECT_LT(speed, 0) << "its drive is reversed, so its wheels turn the left way";
    }
    // Every kind drawn repeats every 5 to 29 seconds, whatever is drawn later.
    for (int i = 0; i < 60; ++i) {
        power->rightCount = 100;
        gm->rightPower = 100;
        seconds(1);
    }
    std::map<std::string, int> after;
    for (const std::string& line : EventLog::lines()) {
        const auto e = nlohmann::json::parse(line);
        if (e["event"] == "spawn" && e["side"] == "right") ++after[e["name"].get<std::string>().substr(0, 6)];
    }
    for (const char* kind : {"vehicl", "panzer", "tank_t"}) EXPECT_GE(after[kind], 3) << kind;
    SettingsStore::openInMemory();
}

}  // namespace
}  // namespace tv::test
