/*
 * Gives each test a world in a known state and the means to fill it. SetUp loads the project
 * settings, empties the store, fixes the random seed and only then steps the battle controller for
 * the first time. Tests add bases and units, let game time pass with seconds() and read the
 * results. The store, the event log and the project settings are static, so TearDown clears them
 * for the next test.
 */
#pragma once
// A small battlefield for the base tests: the real base asset, a battle controller with the two
// countries, physics without gravity, and units that walk until told to stop.
#include "battle/GameManager.h"
#include "combat/BaseScript.h"
#include "combat/PlayStopScript.h"
#include "platform/assets/Assets.h"
#include "platform/core/EventLog.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/store/SettingsStore.h"
#include "settings/GameSettings.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace tv::test {

// Walks at `speed` until "StopOrder", again after "MoveOrder"; counts both.
class BaseTestUnit : public Behaviour {
    TV_COMPONENT(BaseTestUnit, Behaviour)

public:
    float speed = 2;
    bool stopped = false;
    int stops = 0, moves = 0;
    float stoppedAt = 0;

    void StopOrder() {
        ++stops;
        stopped = true;
        // The place where the order came, not where the unit came to rest: the order only sets the
        // flag, and the body halts at the next FixedUpdate.
        stoppedAt = transform().position().x;
    }
    void MoveOrder() {
        ++moves;
        stopped = false;
    }
    void FixedUpdate() override {
        // The velocity is written afresh on every fixed step, so a unit held up by a wall keeps
        // pushing and moves on once the way is open.
        if (auto* rb = gameObject().GetComponent<Rigidbody2D>()) rb->setVelocity({stopped ? 0 : speed, 0});
    }
};

class BaseFixture : public ::testing::Test {
protected:
    static constexpr const char* kLeft = "Germany";
    static constexpr const char* kRight = "EmptyFlag";

    void SetUp() override {
        const auto project = Assets::resolve("ProjectSettings", {".json"});
        ASSERT_TRUE(project);
        ProjectSettings::load(Assets::readJson(*project), project->string());
        SettingsStore::openInMemory();
        SettingsStore::DeleteAll();
        SettingsStore::SetString("PlayerFlag", kLeft);
        SettingsStore::SetInt("ActiveLevel", 3);
        SettingsStore::SetInt("LastLevel", 3);
        EventLog::openInMemory();
        Random::seed(5);
        PhysicsSystem::install(world).setGravity({0, 0});
        gm = &world.CreateGameObject("GameManager").AddComponent<GameManager>();
        world.step(1.0f / 60);  // the controller reads the countries and sets the game speed
    }
    void TearDown() override {
        EventLog::close();
        SettingsStore::DeleteAll();
        ProjectSettings::reset();
    }

    // A base at x showing `picture`; its go/hold button set to `go`.
    GameObject& base(float x, const std::string& picture, bool go = false) {
        GameObject& b = world.Instantiate(*Assets::LoadPrefab("Prefabs/Grounds/basepref"), Vec3(x, 0, 0),
                                          Quat(1, 0, 0, 0));
        // Only the picture is set here. A test that depends on the flag's owner sets that itself.
        BaseScript::SetFlagPicture(b.find("flag"), picture);
        b.find("Canvas 2/ButtonPlayStop")->GetComponent<PlayStopScript>()->isOpen = go;
        return b;
    }

    BaseTestUnit& unit(const std::string& name, const std::string& side, float x, float speed,
                       float width = 0.5f) {
        GameObject& u = world.CreateGameObject(name);
        u.setTag(side);
        // The name decides the kind and the layer joins kind and side: "vehicle_type1(Clone)" on
        // "left" gives "carleft". Any name without "vehicle" counts as a soldier.
        const bool machine = name.find("vehicle") != std::string::npos;
        u.setLayer(std::string_view((machine ? "car" : "soldier") + side));
        u.transform().setPosition({x, 0, 0});
        auto& rb = u.AddComponent<Rigidbody2D>();
        rb.setGravityScale(0);
        rb.setFreezeRotation(true);
        auto& box = u.AddComponent<BoxCollider2D>();
        box.setSize({width, 1});
        // Raised by half its height, so the box stands on the unit's position.
        box.setOffset({0, 0.5f});
        auto& walker = u.AddComponent<BaseTestUnit>();
        // A negative speed walks to the left, as the right side's units do.
        walker.speed = speed;
        return walker;
    }

    static BaseScript& point(GameObject& b, const char* name) {
        return *b.find(name)->GetComponent<BaseScript>();
    }
    static std::string picture(GameObject& b) { return BaseScript::FlagPictureName(b.find("flag")); }
    // SetUp stores 3 as the last level, so a 4 can only come from winning level 3.
    bool won() const { return SettingsStore::GetInt("LastLevel") == 4; }

    void seconds(double s) { stepSeconds(world, s); }

    World world;
    GameManager* gm = nullptr;
};

}  // namespace tv::test
