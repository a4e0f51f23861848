// The factory's strike operations: the marker's code, the camera steps and the enemy's drive.
#include "machines/AircraftScript.h"
#include "machines/HelicopterScript.h"
#include "machines/TargetScript.h"
#include "platform/assets/Assets.h"
#include "platform/core/EventLog.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/World.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "power/FillButtonScript.h"
#include "power/PowerScript.h"
#include "production/CreateManagerScript.h"
#include "production/StrikeCamera.h"
#include "production/UnitAssets.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

class StrikeFactoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto project = Assets::resolve("ProjectSettings", {".json"});
        ASSERT_TRUE(project);
        // The settings are found under the asset root in force at this point; the root moves to
        // the temporary directory only further down.
        ProjectSettings::load(Assets::readJson(*project), project->string());
        test::writeUnitAssets(dir);
        // Flying machines with their drive, so the enemy's reversal can be seen.
        for (int t = 1; t <= 5; ++t) {
            // These files are written after the general unit assets, so that the versions with a
            // known speed are the ones that get loaded.
            const std::string a = "aircraft_type" + std::to_string(t);
            dir.write("Prefabs/Supports/Aircrafts/" + a + ".prefab.json",
                      R"({"name": ")" + a + R"(", "components": [{"type": "AircraftScript", "speed": 6}]})");
            const std::string h = "helicopter_type" + std::to_string(t);
            dir.write("Prefabs/Supports/Helicopters/" + h + ".prefab.json",
                      R"({"name": ")" + h + R"(", "children": [{"name": "body", "components": [)" +
                          R"({"type": "HelicopterScript", "speed": 4}]}]})");
        }
        Assets::setRoot(dir.path());
        SettingsStore::openInMemory();
        EventLog::openInMemory();
        // The camera record is shared by the whole process, so counts from an earlier test would
        // otherwise carry over.
        StrikeCamera::record() = {};
        events = &world.CreateGameObject("EventSystem").AddComponent<EventSystem>();
        power = &world.CreateGameObject("PowerManager").AddComponent<PowerScript>();
        for (auto [tag, x] : {std::pair{"firstmap", 0.0f}, std::pair{"lastmap", 60.0f}}) {
            GameObject& p = world.CreateGameObject(std::string(tag) + "piece");
            p.setTag(tag);
            p.transform().setPosition({x, -2.6f, 0});
            world.CreateGameObject("basepref", &p);
        }
        factory = &world.CreateGameObject("CreateManager").AddComponent<CreateManagerScript>();
        GameObject& marker = world.CreateGameObject("Target");
        marker.AddComponent<TargetScript>();
        // The marker starts hidden, because the same operation opens a hidden marker and closes a
        // shown one.
        marker.SetActive(false);
        fire = &world.CreateGameObject("ButtonFire");
        fire->SetActive(false);
        factory->target = &marker;
        factory->buttonFire = fire;
        slot = &world.CreateGameObject("Slot1");
        slot->AddComponent<Image>();
        slot->AddComponent<Button>();
        slot->AddComponent<FillButtonScript>();
        // The first frame lets the components start before a test presses anything.
        world.step(1.0f / 60);
    }
    // The log, settings, store and asset root outlive the fixture's world, so they are put back
    // for the tests that follow.
    void TearDown() override {
        EventLog::close();
        ProjectSettings::reset();
        SettingsStore::openInMemory();
        Assets::setRoot(TV_ASSETS_DIR_FOR_TESTS);
    }
    // Fills the slot first, so that a cool-down from an earlier press cannot be what refuses this
    // one. The slot must also be selected, since the factory learns from the event system which
    // button was pressed.
    void press(void (CreateManagerScript::*op)(int), int type) {
        slot->GetComponent<Image>()->setFillAmount(1);
        events->SetSelectedGameObject(slot);
        (factory->*op)(type);
    }
    GameObject* marker() const { return factory->target.get(); }
    // Counts the clones of one prefab on both sides; a destroyed or never created unit simply
    // doesn't add to it.
    int spawned(const std::string& name) const {
        int n = 0;
        for (GameObject* g : world.FindGameObjectsWithTag("left")) n += g->name() == name + "(Clone)";
        for (GameObject* g : world.FindGameObjectsWithTag("right")) n += g->name() == name + "(Clone)";
        return n;
    }

    test::TempDir dir;
    World world;
    EventSystem* events = nullptr;
    PowerScript* power = nullptr;
    CreateManagerScript* factory = nullptr;
    GameObject* fire = nullptr;
    GameObject* slot = nullptr;
};

TEST_F(StrikeFactoryTest, TheSlotOpensTheMarkerWithItsCodeAndASecondPressClosesIt) {
    press(&CreateManagerScript::CreateTarget, 9);
    ASSERT_TRUE(marker()->activeSelf());
    EXPECT_TRUE(fire->activeSelf());
    EXPECT_EQ(TargetScript::instance->createType, 9);
    EXPECT_EQ(factory->clickedButton.get(), slot);
    // The press refills the slot, so the marker closes because it was open and not because of a
    // cool-down.
    press(&CreateManagerScript::CreateTarget, 9);
    EXPECT_FALSE(marker()->activeSelf());
    EXPECT_FALSE(fire->activeSelf());
}

TEST_F(StrikeFactoryTest, FiringCallsTheSupportAndClosesTheMarkerWithItsCodeReset) {
    press(&CreateManagerScript::CreateTarget, 3);
    events->SetSelectedGameObject(fire);  // pressing the fire button selects it
    // By now the fire button is selected, so the factory has to charge the slot it remembered when
    // the marker opened. Code 3 leads to cannon type 3.
    TargetScript::instance->Fire();
    EXPECT_EQ(spawned("cannon_type3"), 1);
    EXPECT_FALSE(marker()->activeSelf());
    EXPECT_EQ(TargetScript::instance->createType, 0);
    EXPECT_NE(world.Find("SetTarget(Clone)"), nullptr) << "the impact sign stays where the marker was";
    EXPECT_LT(slot->GetComponent<Image>()->fillAmount(), 1) << "the slot that opened it cools down";
}

TEST_F(StrikeFactoryTest, FiringWithTheSlotStillCoolingDownCreatesNothingAndStillCloses) {
    press(&CreateManagerScript::CreateTarget, 12);
    // The slot is lowered only after the marker has opened, which shows that the cool-down is
    // tested at the moment of firing. Code 12 stands for ballistics type 1, the name counted
    // below.
    slot->GetComponent<Image>()->setFillAmount(0.5f);
    TargetScript::instance->Fire();
    EXPECT_EQ(spawned("ballistics_type1"), 0);
    EXPECT_FALSE(marker()->activeSelf());
}

TEST_F(StrikeFactoryTest, HeavyBombersWidenTheViewEvenWhenThePowerIsShort) {
    power->leftCount = 0;
    for (int type : {1, 4, 5}) {
        // Aircraft codes are the type plus 6, so types 1, 4 and 5 use 7, 10 and 11.
        press(&CreateManagerScript::CreateTarget, 6 + type);
        factory->CreateAirCraft(type);
        // The marker must be closed on each round, or the next press would close it instead of
        // opening it.
        factory->CloseTarget();
    }
    EXPECT_EQ(spawned("aircraft_type4"), 0);
    // Three calls give two resizes: not every type widens the view, but the empty power pool
    // doesn't hold back those that do.
    EXPECT_EQ(StrikeCamera::record().resizes, 2);
    EXPECT_EQ(StrikeCamera::record().lastResize, (Vec2{5.1f, 8.5f}));
}

TEST_F(StrikeFactoryTest, LaunchersAreFollowedAndTheHeavyOnesOnlyWithTheCameraOn) {
    struct Case {
        int type;
        int cameraOff;
        int follows;
        int resizes;
    };
    // Type 2 is followed although the camera is off. Type 4 with the camera on is followed and
    // widens the view, while type 5 with it off does neither and is still launched.
    const Case cases[] = {{2, 1, 1, 0}, {4, 0, 1, 1}, {5, 1, 0, 0}};
    for (const Case& c : cases) {
        // Cleared for each row, so that the counts below belong to one launch.
        StrikeCamera::record() = {};
        SettingsStore::SetInt("CameraOff", c.cameraOff);
        // Ballistics codes are the type plus 11: types 2, 4 and 5 use 13, 15 and 16.
        press(&CreateManagerScript::CreateTarget, 11 + c.type);
        factory->CreateBallistics(c.type);
        factory->CloseTarget();
        EXPECT_EQ(spawned("ballistics_type" + std::to_string(c.type)), 1) << c.type;
        EXPECT_EQ(StrikeCamera::record().follows, c.follows) << c.type;
        EXPECT_EQ(StrikeCamera::record().resizes, c.resizes) << c.type;
        if (c.resizes) {
            EXPECT_EQ(StrikeCamera::record().lastResize, (Vec2{5.3f, 2}));
        }
    }
}

TEST_F(StrikeFactoryTest, TheDroneIsAlwaysTypeOneAndFollowed) {
    press(&CreateManagerScript::CreateTarget, 6);
    factory->CreateDrone(3);
    // Type 3 was asked for, yet the clone comes from the type 1 prefab.
    EXPECT_EQ(spawned("drone_type1"), 1);
    EXPECT_EQ(StrikeCamera::record().lastFollowed, "drone_type1(Clone)");
}

TEST_F(StrikeFactoryTest, TheEnemysFlyingMachinesAreMirroredAndFlyTheOtherWayButTheTransport) {
    // The enemy's operations need no marker and no selected button, so they are called directly.
    factory->CreateEnemyAirCraft(2);
    factory->CreateEnemyHelicopter(1);
    factory->CreateEnemyHelicopter(5);
    GameObject* plane = world.Find("aircraft_type2(Clone)");
    ASSERT_NE(plane, nullptr);
    EXPECT_FLOAT_EQ(plane->GetComponent<AircraftScript>()->speed, -6);
    // A negative horizontal scale is what mirrors the machine; its speed changes sign separately,
    // from 6 to -6.
    EXPECT_LT(plane->transform().localScale().x, 0);
    GameObject* heli = world.Find("helicopter_type1(Clone)");
    ASSERT_NE(heli, nullptr);
    // The helicopter's drive sits on the child named body, so the reversal has to reach below the
    // root.
    EXPECT_FLOAT_EQ(heli->find("body")->GetComponent<HelicopterScript>()->speed, -4);
    GameObject* transport = world.Find("helicopter_type5(Clone)");
    ASSERT_NE(transport, nullptr);
    EXPECT_FLOAT_EQ(transport->find("body")->GetComponent<HelicopterScript>()->speed, 4)
        << "the transport keeps its own flight";
    // The player's keep theirs.
    events->SetSelectedGameObject(slot);
    factory->CreateHelicopter(2);
    GameObject* own = world.Find("helicopter_type2(Clone)");
    ASSERT_NE(own, nullptr);
    EXPECT_FLOAT_EQ(own->find("body")->GetComponent<HelicopterScript>()->speed, 4);
}

}  // namespace
}  // namespace tv
