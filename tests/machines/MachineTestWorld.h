#pragma once
// A small battle for the ground machines' tests: the combat world (no gravity, so a machine stands
// where it is put and distances stay exact), the unit factory on a two-piece map with both power
// pools, and helpers that spawn the real machine prefabs as the factory tags them.
#include "combat/CombatTestWorld.h"
#include "effects/ObjectPool.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/WheelJoint2D.h"
#include "platform/render/ParticleSystem.h"
#include "power/PowerScript.h"
#include "production/CreateManagerScript.h"
#include "settings/Side.h"
#include "support/TestWorld.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace tv::test {

class MachineTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        power = &world->CreateGameObject("PowerManager").AddComponent<PowerScript>();
        piece("firstmap", {-40, -2.64f, 0});
        piece("lastmap", {80, -2.64f, 0});
        GameObject& f = world->CreateGameObject("CreateManager");
        f.setTag("CreateManager");
        factory = &f.AddComponent<CreateManagerScript>();
        ObjectPool::Instance();
        frames(1);
    }

    void piece(const char* tag, Vec3 at) {
        GameObject& p = world->CreateGameObject(std::string(tag) + "piece");
        p.setTag(tag);
        p.transform().setPosition(at);
        world->CreateGameObject("basepref", &p);
    }

    // A machine from its real prefab, tagged and layered as the factory does, with its health
    // bar; an enemy one mirrored. Not yet started: the next frame starts it.
    GameObject& machine(const std::string& unitName, bool left, Vec2 at) {
        const std::string folder = unitName.starts_with("vehicle") ? "Vehicles"
                                   : unitName.starts_with("tank")  ? "Tanks"
                                                                   : "Panzers";
        GameObject* asset = Assets::LoadPrefab("Prefabs/Supports/" + folder + "/" + unitName);
        EXPECT_NE(asset, nullptr) << unitName;
        GameObject& m = world->Instantiate(*asset, {at.x, at.y, 0}, Quat{1, 0, 0, 0});
        m.setTag(left ? "left" : "right");
        CreateManagerScript::SetLayer(&m, left ? "carleft" : "carright");
        if (!left) {
            Vec3 s = m.transform().localScale();
            s.x = -s.x;
            m.transform().setLocalScale(s);
        }
        if (GameObject* bar = Assets::LoadPrefab(HealthBarScript::kPrefab))
            world->Instantiate(*bar, {0, 0, 50}, Quat{1, 0, 0, 0}, &m);
        return m;
    }

    // Holds a machine where it stands (its wheels still turn), so that distances stay exact.
    static void pin(GameObject& m) {
        if (auto* body = m.GetComponent<Rigidbody2D>()) body->setBodyType(RigidbodyType2D::Kinematic);
    }

    // A stand-in front unit of a side, which the battle controller would name.
    GameObject& front(Side side, Vec2 at) {
        GameObject& u = world->CreateGameObject("soldier_type1(Clone)");
        u.setTag(std::string(sideTag(side)));
        u.transform().setPosition({at.x, at.y, 0});
        (side == Side::Left ? gm->LeftTarget : gm->RightTarget) = &u;
        return u;
    }

    static std::vector<float> motorSpeeds(const GameObject& m) {
        std::vector<float> out;
        for (WheelJoint2D* j : m.GetComponentsInChildren<WheelJoint2D>(true))
            out.push_back(j->motor().motorSpeed);
        return out;
    }
    // True when every wheel motor runs at `speed` (and there is at least one).
    static bool allMotorsAt(const GameObject& m, float speed) {
        const std::vector<float> s = motorSpeeds(m);
        if (s.empty()) return false;
        for (float v : s) {
            if (v != speed) return false;
        }
        return true;
    }
    static bool dustEmitting(const GameObject& m) {
        GameObject* dust = m.find("CarDust(Clone)");
        auto* ps = dust ? dust->GetComponent<ParticleSystem>() : nullptr;
        return ps && ps->isEmitting();
    }

    std::vector<nlohmann::json> events(const std::string& event) const {
        std::vector<nlohmann::json> out;
        for (const std::string& line : EventLog::lines()) {
            nlohmann::json j = nlohmann::json::parse(line);
            if (j["event"] == event) out.push_back(j);
        }
        return out;
    }

    void seconds(double s) { stepSeconds(*world, s); }

    PowerScript* power = nullptr;
    CreateManagerScript* factory = nullptr;
};

}  // namespace tv::test
