/*
 * Gives physics tests a fresh world each, with layers and a collision table loaded from inline
 * JSON, builders for slabs and boxes, and a behaviour that logs contact callbacks. SetUp loads the
 * project settings before it creates the world and installs physics in it, and TearDown destroys
 * the world before it resets those settings. Tests place objects through the helpers, which set
 * layers by name from the loaded settings, and then move time on with steps().
 */
#pragma once
// A small world with physics and a few layers of the game's kinds, for the physics tests.
#include "platform/core/ProjectSettings.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody2D.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace tv::test {

// Records every contact its object is told about, as "kind:other object name".
class ContactProbe : public Behaviour {
public:
    std::vector<std::string> log;
    // Owned by the test and must outlive the probe; it keeps the entries readable after the
    // probe's object has been destroyed.
    std::vector<std::string>* outlives = nullptr;  // a copy of the log that survives the object
    bool destroySelfOnEnter = false;
    // -1 means no collision has been reported, which differs from a collision reported with 0
    // contacts.
    int collisionContacts = -1;
    std::string collisionOther;
    std::string lastOtherTag;
    Vec2 collisionNormal{0, 0};

    void OnTriggerEnter2D(Collider2D& other) override {
        record("enter:" + other.gameObject().name());
        lastOtherTag = other.tag();
        // Comes after the record, so the entry is logged even when the object destroys itself in
        // its own callback.
        if (destroySelfOnEnter) world().Destroy(&gameObject());
    }
    void OnTriggerExit2D(Collider2D& other) override { record("exit:" + other.gameObject().name()); }
    void OnCollisionEnter2D(Collision2D& c) override {
        record("hit:" + c.gameObject().name());
        collisionContacts = c.contactCount;
        collisionOther = c.collider->gameObject().name();
        if (c.contactCount > 0) collisionNormal = c.contacts[0].normal;
    }
    void OnCollisionExit2D(Collision2D& c) override { record("unhit:" + c.gameObject().name()); }

    void record(std::string entry) {
        // Copies the entry before the next line moves it away.
        if (outlives) outlives->push_back(entry);
        log.push_back(std::move(entry));
    }
    int count(const std::string& entry) const { return int(std::count(log.begin(), log.end(), entry)); }
};

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Blank names hold places in the list, so "ground" is entry 3, "soldierleft" 8 and
        // "ragdoll" 18. A pair needs listing from one side only: soldiers meet the ground through
        // the ground's row.
        ProjectSettings::load(nlohmann::json::parse(R"({
            "layers": ["Default", "", "", "ground", "", "", "", "",
                       "soldierleft", "soldierright", "carleft", "carright", "", "", "bulletleft", "bulletright",
                       "", "", "ragdoll"],
            "physics": {
                "gravity": [0, -9.81],
                "collisions": {
                    "Default": ["Default", "ground", "soldierleft", "soldierright", "carleft", "carright"],
                    "ground": ["soldierleft", "soldierright", "carleft", "carright", "ragdoll"],
                    "soldierleft": ["bulletright"],
                    "soldierright": ["bulletleft"],
                    "carleft": ["bulletright"],
                    "carright": ["bulletleft"]
                }
            }
        })"),
                              "test");
        world = std::make_unique<World>();
        physics = &PhysicsSystem::install(*world);
    }

    void TearDown() override {
        world.reset();
        ProjectSettings::reset();
    }

    static int layer(const char* name) { return ProjectSettings::layerIndex(name); }

    GameObject& object(const std::string& name, Vec2 at, const char* layerName = "Default") {
        GameObject& go = world->CreateGameObject(name);
        go.transform().setPosition({at.x, at.y, 0});
        go.setLayer(layerName);
        return go;
    }

    // A static slab whose top is at y = 0.
    GameObject& ground(float width = 200) {
        // The slab is 1 high and centred at -0.5, so its top is at -0.5 + 0.5 = 0.
        GameObject& g = object("ground", {0, -0.5f}, "ground");
        g.AddComponent<BoxCollider2D>().setSize({width, 1});
        return g;
    }

    // The default layer is not paired with itself in the table, so boxes left on it do not collide
    // with each other.
    GameObject& box(const std::string& name, Vec2 at, const char* layerName = "soldierleft",
                    Vec2 size = {1, 1}, float mass = 1) {
        GameObject& go = object(name, at, layerName);
        go.AddComponent<Rigidbody2D>().setMass(mass);
        go.AddComponent<BoxCollider2D>().setSize(size);
        return go;
    }

    // One fixed step per frame.
    void steps(int n) {
        // Time passes in steps of 0.02, so 50 steps are one second.
        for (int i = 0; i < n; ++i) world->step(0.02f);
    }

    std::unique_ptr<World> world;
    PhysicsSystem* physics = nullptr;
};

}  // namespace tv::test
