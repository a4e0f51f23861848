// Every ground machine pressed through its slot in the battle scene, as a player would, and
// followed through the event log: it comes, drives towards the enemy, unloads or fires, and is
// destroyed through its health bar.
#include "app/App.h"
#include "battle/GameManager.h"
#include "combat/HealthBarScript.h"
#include "platform/assets/Assets.h"
#include "platform/assets/SceneFiles.h"
#include "platform/audio/Audio.h"
#include "platform/core/EventLog.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "power/PowerScript.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

namespace tv {
namespace {

struct Life {
    float spawnX = 0;
    int spawns = 0;
    int unloads = 0;
    int shells = 0;
    float farthestX = -1e9f;  // the x of its farthest unload or shot
    int deaths = 0;
    int wrecks = 0;
};

// Plays the battle scene at a level with the given slot items, presses each slot once with power
// to spare, lets the machines meet the enemy for `seconds`, then destroys every one still alive
// through its health bar. The lives are keyed by unit name.
std::map<std::string, Life> battle(const std::vector<std::string>& items, double seconds) {
    SettingsStore::openInMemory();
    Input::reset();
    Screen::setSize(1280, 720);
    const auto project = Assets::resolve("ProjectSettings", {".json"});
    EXPECT_TRUE(project);
    ProjectSettings::load(Assets::readJson(*project), project->string());
    SettingsStore::SetInt("ActiveLevel", 12);
    SettingsStore::SetInt("LastLevel", 12);
    SettingsStore::SetString("PlayerFlag", "Turkey");
    for (size_t i = 0; i < items.size(); ++i)
        SettingsStore::SetString("Slot" + std::to_string(i + 1), items[i]);
    Random::seed(17);
    EventLog::openInMemory();

    std::map<std::string, Life> lives;
    {
        World world;
        SceneFiles scenes;
        EventHandlers handlers;
        installSystems(world, AppOptions{}, true, handlers);
        world.setSceneLoader(&scenes);
        EXPECT_TRUE(world.loadSceneNow("MainScene"));
        test::stepFrames(world, 2);
        GameManager* gm = GameManager::instance.get();
        EXPECT_NE(gm, nullptr);
        if (!gm) return lives;
        const Ref<Button>* slots[] = {&gm->ButtonSlot1, &gm->ButtonSlot2, &gm->ButtonSlot3, &gm->ButtonSlot4,
                                      &gm->ButtonSlot5, &gm->ButtonSlot6, &gm->ButtonSlot7, &gm->ButtonSlot8,
                                      &gm->ButtonSlot9, &gm->ButtonSlot10};
        for (size_t i = 0; i < items.size(); ++i) {
            // The economy is not what is tried here: each press finds the power it needs.
            PowerScript::instance->leftCount = 100;
            Button* b = slots[i]->get();
            EXPECT_NE(b, nullptr);
            if (!b) continue;
            // A click selects the control, then runs its action.
            if (EventSystem* events = EventSystem::current()) events->SetSelectedGameObject(&b->gameObject());
            b->Press();
            test::stepFrames(world, 6);  // a little apart, as a hand presses them
        }
        test::stepSeconds(world, seconds);
        for (const char* tag : {"left"}) {
            for (GameObject* unit : world.FindGameObjectsWithTag(tag)) {
                if (unit->name().find("soldier") != std::string::npos) continue;
                if (HealthBarScript* bar = HealthBarScript::Of(*unit)) bar->Damage(100000);
            }
        }
        test::stepFrames(world, 2);
    }
    for (const std::string& line : EventLog::lines()) {
        const nlohmann::json e = nlohmann::json::parse(line);
        std::string name = e.value("name", "");
        if (name.find("soldier") != std::string::npos || name.find("_type") == std::string::npos) continue;
        name = name.substr(0, name.find("(Clone)"));
        const std::string event = e["event"];
        const float x = e.value("x", 0.0f);
        Life& l = lives[name];
        if (event == "spawn" && e["side"] == "left") {
            l.spawnX = x;
            ++l.spawns;
        } else if (event == "unload" || event == "shell") {
            (event == "unload" ? l.unloads : l.shells) += 1;
            l.farthestX = std::max(l.farthestX, x);
        } else if (event == "death" && e["side"] == "left") {
            ++l.deaths;
        } else if (event == "wreck") {
            ++l.wrecks;
        }
    }
    EventLog::close();
    Assets::reload();
    ProjectSettings::reset();
    Input::reset();
    SettingsStore::openInMemory();
    Audio::shutdown();
    return lives;
}

void expectLived(const std::map<std::string, Life>& lives, const std::string& unit, bool fires) {
    SCOPED_TRACE(unit);
    const auto it = lives.find(unit);
    ASSERT_NE(it, lives.end()) << "never came";
    const Life& l = it->second;
    EXPECT_EQ(l.spawns, 1);
    if (fires) {
        EXPECT_GT(l.shells, 0) << "never fired its main gun";
        EXPECT_EQ(l.unloads, 0);
    } else {
        EXPECT_GT(l.unloads, 0) << "never unloaded";
        EXPECT_EQ(l.shells, 0) << "a transport never fires";
    }
    EXPECT_GT(l.farthestX, l.spawnX + 3) << "it drove towards the enemy before it worked";
    EXPECT_EQ(l.deaths, 1);
    EXPECT_EQ(l.wrecks, 1);
}

// One battle a kind, so that the tanks' long sight does not clear the field before the transports
// meet anyone.
TEST(GroundMachineBattle, EveryTypePressedThroughItsSlotDrivesWorksAndIsDestroyed) {
    struct Kind {
        const char* item;
        const char* unit;
        bool fires;
    };
    for (const Kind k : {Kind{"Vehicle_Type", "vehicle_type", false}, Kind{"Tank_Type", "tank_type", true},
                         Kind{"Panzer_Type", "panzer_type", true}}) {
        std::vector<std::string> items;
        for (int t = 1; t <= 5; ++t) items.push_back(k.item + std::to_string(t));
        const auto lives = battle(items, 14);
        for (int t = 1; t <= 5; ++t) expectLived(lives, k.unit + std::to_string(t), k.fires);
    }
}

}  // namespace
}  // namespace tv
