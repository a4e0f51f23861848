#pragma once
// The combat test world with what the strike machines read: the target marker with its strike
// point, the scene's "Point", and helpers to read the event log.
#include "combat/CombatTestWorld.h"
#include "machines/TargetScript.h"
#include "production/StrikeCamera.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace tv::test {

class StrikeTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        StrikeCamera::record() = {};
        GameObject& m = world->CreateGameObject("Target");
        marker = &m.AddComponent<TargetScript>();
        GameObject& p = world->CreateGameObject("Point");
        p.setTag("Point");
        point = &p;
    }

    void aimAt(Vec2 at) {
        marker->firePos = at;
        point->transform().setPosition({at.x, at.y, 0});
    }

    // Event log lines of one event, parsed.
    static std::vector<nlohmann::json> logged(const std::string& event) {
        std::vector<nlohmann::json> out;
        for (const std::string& line : EventLog::lines()) {
            nlohmann::json e = nlohmann::json::parse(line);
            if (e["event"] == event) out.push_back(e);
        }
        return out;
    }

    // Steps `seconds` of game time in 0.01 s frames.
    void run(double seconds) {
        const int n = int(seconds * 100 + 0.5);
        for (int i = 0; i < n; ++i) world->step(0.01f);
    }

    TargetScript* marker = nullptr;
    GameObject* point = nullptr;
};

}  // namespace tv::test
