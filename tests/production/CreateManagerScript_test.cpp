#include "production/CreateManagerScript.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "power/FillButtonScript.h"
#include "power/PowerScript.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

// The factory, the player's power pool and one slot button, as the battle scene has them.
class FactoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        SettingsStore::openInMemory();
        events = &world.CreateGameObject("EventSystem").AddComponent<EventSystem>();
        power = &world.CreateGameObject("PowerManager").AddComponent<PowerScript>();
        factory = &world.CreateGameObject("CreateManager").AddComponent<CreateManagerScript>();
        slot = &world.CreateGameObject("Slot1");
        slot->AddComponent<Image>();
        button = &slot->AddComponent<Button>();
        slot->AddComponent<FillButtonScript>();
        world.CreateGameObject("ImageSquare", slot).AddComponent<Image>();
        world.step(1.0f / 60);
    }
    void TearDown() override { SettingsStore::openInMemory(); }

    // What a press of the slot does: the press selects it, then its action runs.
    void pressWith(void (CreateManagerScript::*op)(int), int type) {
        events->SetSelectedGameObject(slot);
        (factory->*op)(type);
    }
    float fill() const { return slot->GetComponent<Image>()->fillAmount(); }

    World world;
    EventSystem* events = nullptr;
    PowerScript* power = nullptr;
    CreateManagerScript* factory = nullptr;
    GameObject* slot = nullptr;
    Button* button = nullptr;
};

TEST_F(FactoryTest, ASecondFactoryDestroysItself) {
    GameObject& other = world.CreateGameObject("CreateManager2");
    other.AddComponent<CreateManagerScript>();
    world.step(1.0f / 60);
    EXPECT_EQ(CreateManagerScript::instance.get(), factory);
    EXPECT_EQ(world.Find("CreateManager2"), nullptr);
}

TEST_F(FactoryTest, AReadySlotStartsItsCoolDownAndPays) {
    log::Capture cap;
    pressWith(&CreateManagerScript::CreateSoldier, 3);
    EXPECT_EQ(factory->fillDuration, 7);
    EXPECT_EQ(factory->soldiername, "soldier_type3");
    EXPECT_LT(fill(), 0.01f) << "the cool-down has started";
    EXPECT_FALSE(button->interactable());
    EXPECT_FLOAT_EQ(power->leftCount, 80);
    EXPECT_TRUE(cap.contains("CreateSoldier soldier_type3: spawning comes with the unit factory"));
}

TEST_F(FactoryTest, ACoolingSlotOrNoPressedButtonCreatesNothing) {
    slot->GetComponent<Image>()->setFillAmount(0.5f);
    pressWith(&CreateManagerScript::CreateTank, 1);
    EXPECT_FLOAT_EQ(power->leftCount, 100);
    EXPECT_TRUE(button->interactable()) << "no second cool-down starts";

    slot->GetComponent<Image>()->setFillAmount(1);
    events->SetSelectedGameObject(nullptr);
    factory->CreateTank(1);
    EXPECT_FLOAT_EQ(power->leftCount, 100);
    EXPECT_FLOAT_EQ(fill(), 1);

    events->SetSelectedGameObject(&world.CreateGameObject("NotAButton"));
    factory->CreateVehicle(1);
    EXPECT_FLOAT_EQ(power->leftCount, 100);
}

TEST_F(FactoryTest, ShortPowerStillCostsTheCoolDown) {
    power->leftCount = 19;
    log::Capture cap;
    pressWith(&CreateManagerScript::CreateVehicle, 2);
    EXPECT_LT(fill(), 0.01f);
    EXPECT_FLOAT_EQ(power->leftCount, 19);
    EXPECT_FALSE(cap.contains("spawning comes with the unit factory"));
}

TEST_F(FactoryTest, FivePaidPressesEmptyTheFullPool) {
    for (int i = 0; i < 6; ++i) {
        slot->GetComponent<Image>()->setFillAmount(1);
        button->setInteractable(true);
        pressWith(&CreateManagerScript::CreateSoldier, 1);
    }
    EXPECT_FLOAT_EQ(power->leftCount, 0) << "the sixth press is refused";
}

TEST_F(FactoryTest, MachinesAreNamedByKindAndType) {
    struct Case {
        void (CreateManagerScript::*op)(int);
        int type;
        const char* carname;
        int fillDuration;
    };
    const Case cases[] = {
        {&CreateManagerScript::CreateVehicle, 2, "vehicle_type2", 16},
        {&CreateManagerScript::CreateTank, 3, "tank_type3", 30},
        {&CreateManagerScript::CreatePanzer, 5, "panzer_type5", 34},
        {&CreateManagerScript::CreateHelicopter, 1, "helicopter_type1", 26},
        {&CreateManagerScript::CreateTank, 7, "helicopter_type1", 26},     // out of range: both stay
        {&CreateManagerScript::CreateVehicle, 6, "helicopter_type1", 20},  // the cool-down knows type 6
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + c.carname);
        slot->GetComponent<Image>()->setFillAmount(1);
        button->setInteractable(true);
        power->leftCount = 100;
        pressWith(c.op, c.type);
        EXPECT_EQ(factory->carname, c.carname);
        EXPECT_EQ(factory->fillDuration, c.fillDuration);
    }
}

TEST(CreateManagerCoolDown, ByKindAndType) {
    struct Case {
        const char* kind;
        int type;
        int expected;
    };
    const Case cases[] = {{"soldier", 1, 2},  {"soldier", 2, 2},  {"soldier", 3, 7},     {"soldier", 4, 5},
                          {"soldier", 5, 7},  {"soldier", 6, 10}, {"soldier", 7, 99},    {"soldier", 0, 99},
                          {"vehicle", 1, 15}, {"vehicle", 5, 19}, {"vehicle", 6, 20},    {"tank", 1, 26},
                          {"panzer", 5, 34},  {"drone", 1, 26},   {"ballistics", 6, 36}, {"tank", 9, 99}};
    for (const Case& c : cases) {
        EXPECT_EQ(CreateManagerScript::CoolDownFor(c.kind, c.type, 99), c.expected)
            << c.kind << " " << c.type;
    }
}

TEST_F(FactoryTest, SoldierNamesOutsideTheRangeFallBackToTheFirstType) {
    const std::pair<int, const char*> cases[] = {
        {9, "soldier_type9"}, {0, "soldier_type1"}, {10, "soldier_type1"}};
    for (auto [type, name] : cases) {
        slot->GetComponent<Image>()->setFillAmount(1);
        button->setInteractable(true);
        pressWith(&CreateManagerScript::CreateSoldier, type);
        EXPECT_EQ(factory->soldiername, name) << type;
    }
}

TEST_F(FactoryTest, ATargetedSlotOpensAndClosesTheMarker) {
    GameObject& marker = world.CreateGameObject("Target");
    marker.SetActive(false);
    GameObject& fire = world.CreateGameObject("ButtonFire");
    fire.SetActive(false);
    factory->target = &marker;
    factory->buttonFire = &fire;
    slot->GetComponent<Image>()->setFillAmount(0.3f);  // the cool-down is tested when it fires
    pressWith(&CreateManagerScript::CreateTarget, 12);
    EXPECT_TRUE(marker.activeSelf());
    EXPECT_TRUE(fire.activeSelf());
    EXPECT_EQ(factory->clickedButton.get(), slot);
    pressWith(&CreateManagerScript::CreateTarget, 7);
    EXPECT_FALSE(marker.activeSelf());
    EXPECT_FALSE(fire.activeSelf());
    EXPECT_FLOAT_EQ(power->leftCount, 100);
}

TEST_F(FactoryTest, TheSlotButtonsReachTheFactoryByName) {
    events->SetSelectedGameObject(slot);
    factory->gameObject().SendMessage("CreateTank", 4);
    EXPECT_EQ(factory->carname, "tank_type4");
    EXPECT_FLOAT_EQ(power->leftCount, 80);
}

}  // namespace
}  // namespace tv
