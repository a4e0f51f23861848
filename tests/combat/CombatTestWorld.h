#pragma once
// A small battle world for the combat and gun tests: the game's project settings (layers, tags,
// collision matrix), physics, an inert battle controller that records losses and kills, the
// event log in memory, a recording sound backend and a scene audio source.
#include "battle/GameManager.h"
#include "combat/HealthBarScript.h"
#include "platform/assets/Assets.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/EventLog.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody2D.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tv::test {

// Stands in for a unit's behaviour: counts the "Die" messages its object receives.
class DieCounter : public Behaviour {
    TV_COMPONENT(DieCounter, Behaviour)

public:
    int dies = 0;
    void Die() { ++dies; }
};

class CombatTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto project = Assets::resolve("ProjectSettings", {".json"});
        ASSERT_TRUE(project);
        ProjectSettings::load(Assets::readJson(*project), project->string());
        Audio::openHeadless();
        Random::seed(7);
        world = std::make_unique<World>();
        physics = &PhysicsSystem::install(*world);
        physics->setGravity({0, 0});  // units float where they are put unless a test wants gravity
        GameObject& gmObject = world->CreateGameObject("GameManager");
        gm = &gmObject.AddComponent<GameManager>();
        gm->setEnabled(false);  // only its lists and kill credits are used here
        GameObject& audio = world->CreateGameObject("AudioSource");
        audio.setTag("AudioSource");
        sceneAudio = &audio.AddComponent<AudioSource>();
        EventLog::openInMemory();
    }

    void TearDown() override {
        EventLog::close();
        world.reset();
        Audio::shutdown();
        ProjectSettings::reset();
    }

    RecordingAudioBackend& sounds() { return *Audio::recorder(); }

    int playsOf(const std::string& clip) const {
        int n = 0;
        for (const AudioCall& c : Audio::recorder()->plays()) n += c.clip == clip;
        return n;
    }

    // A unit of a side with a body, a trigger box and its health bar (the real prefab), started.
    GameObject& unit(const std::string& name, const std::string& side, Vec2 at, Vec2 box = {0.5f, 1.6f}) {
        GameObject& u = world->CreateGameObject(name);
        u.setTag(side);
        u.setLayer(std::string_view(side == "left" ? "soldierleft" : "soldierright"));
        u.transform().setPosition({at.x, at.y, 0});
        u.AddComponent<Rigidbody2D>().setGravityScale(0);
        auto& c = u.AddComponent<BoxCollider2D>();
        c.setSize(box);
        c.setIsTrigger(true);
        u.AddComponent<DieCounter>();
        GameObject* prefab = Assets::LoadPrefab(HealthBarScript::kPrefab);
        EXPECT_NE(prefab, nullptr);
        if (prefab) world->Instantiate(*prefab, &u);
        return u;
    }

    static HealthBarScript& bar(GameObject& u) {
        HealthBarScript* b = HealthBarScript::Of(u);
        EXPECT_NE(b, nullptr);
        return *b;
    }
    static int dies(GameObject& u) { return u.GetComponent<DieCounter>()->dies; }

    int eventCount(const std::string& event) const {
        int n = 0;
        for (const std::string& line : EventLog::lines())
            n += line.find("\"event\":\"" + event + "\"") != std::string::npos;
        return n;
    }

    void frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) world->step(dt);
    }

    std::unique_ptr<World> world;
    PhysicsSystem* physics = nullptr;
    GameManager* gm = nullptr;
    AudioSource* sceneAudio = nullptr;
};

}  // namespace tv::test
