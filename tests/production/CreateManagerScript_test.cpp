/*
 * Follows a unit from the press of a slot to its place on the map: the factory takes the selected
 * button, tests its cool-down and the side's power, loads the prefab and sets the unit by a flag,
 * a drop point or a home base. One fixture works with small prefabs written to a temporary
 * directory, and a second takes its expected values from the game's own unit table. The tests find
 * units by their side tag and read the power pool and the slot's fill to learn what a press cost.
 * Assets, settings, store and event log are shared by the process, so the fixtures set them before
 * the world steps.
 */
#include "production/CreateManagerScript.h"

#include "battle/GameManager.h"
#include "combat/FlagScript.h"
#include "combat/HealthBarScript.h"
#include "effects/ObjectPool.h"
#include "platform/assets/Assets.h"
#include "platform/core/EventLog.h"
#include "platform/core/Log.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/World.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "power/FillButtonScript.h"
#include "power/PowerScript.h"
#include "production/UnitAssets.h"
#include "settings/Side.h"
#include "settings/table/Units.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace tv {
namespace {

// The factory on a laid-out map: two home pieces with their bases, flags of both sides, the
// player's power pool, the object pool and one slot button.
class FactoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The project settings are resolved under the root in force on entry, so this has to come
        // before the root moves to the temporary directory, which receives only unit assets.
        const auto project = Assets::resolve("ProjectSettings", {".json"});
        ASSERT_TRUE(project);
        ProjectSettings::load(Assets::readJson(*project), project->string());
        test::writeUnitAssets(dir);
        Assets::setRoot(dir.path());
        SettingsStore::openInMemory();
        EventLog::openInMemory();
        events = &world.CreateGameObject("EventSystem").AddComponent<EventSystem>();
        power = &world.CreateGameObject("PowerManager").AddComponent<PowerScript>();
        // The base is a child of its piece, so its place on the map is the sum of both: -3 + 6
        // gives x = 3, and -2.64 + 1.5 gives y = -1.14. The other side has 60 - 6 = 54.
        piece("firstmap", {-3, -2.64f, 0}, {6, 1.5f, 0});
        piece("lastmap", {60, -2.64f, 0}, {-6, 1.5f, 0});
        pool = ObjectPool::Instance();
        factory = &world.CreateGameObject("CreateManager").AddComponent<CreateManagerScript>();
        slot = &world.CreateGameObject("Slot1");
        slot->AddComponent<Image>();
        button = &slot->AddComponent<Button>();
        slot->AddComponent<FillButtonScript>();
        world.CreateGameObject("ImageSquare", slot).AddComponent<Image>();
        // The factory reads the home bases in its first frame, so the map pieces have to be in the
        // scene before this step.
        world.step(1.0f / 60);
    }
    // Puts back the state that outlives the world, above all the asset root, which would otherwise
    // point at a directory that is about to go.
    void TearDown() override {
        EventLog::close();
        ProjectSettings::reset();
        SettingsStore::openInMemory();
        Assets::setRoot(TV_ASSETS_DIR_FOR_TESTS);
    }

    // Builds a map piece with its base. The tag lets the factory tell the two ends of the map
    // apart, and the base's position is relative to the piece.
    void piece(const char* tag, Vec3 at, Vec3 baseLocal) {
        GameObject& p = world.CreateGameObject(std::string(tag) + "piece");
        p.setTag(tag);
        p.transform().setPosition(at);
        world.CreateGameObject("basepref", &p).transform().setLocalPosition(baseLocal);
    }
    // The owner is plain text: "left" or "right" for a side, and the word "null", not a null
    // pointer, for a flag that nobody holds.
    GameObject& flag(float x, const char* owner) {
        GameObject& f = world.CreateGameObject("flag");
        f.setTag("flag");
        f.transform().setPosition({x, 0, 0});
        f.AddComponent<FlagScript>().owner = owner;
        return f;
    }
    // What a press of the slot does: the press selects it, then its action runs.
    void pressWith(void (CreateManagerScript::*op)(int), int type) {
        // The fill is left as it is, unlike in a press that first readies the slot. A test that
        // presses again after a cool-down has started must call readySlot itself.
        events->SetSelectedGameObject(slot);
        (factory->*op)(type);
    }
    // Ends a cool-down at once by undoing both of its marks, the emptied image and the disabled
    // button.
    void readySlot() {
        slot->GetComponent<Image>()->setFillAmount(1);
        button->setInteractable(true);
    }
    float fill() const { return slot->GetComponent<Image>()->fillAmount(); }
    std::vector<GameObject*> tagged(const char* side) const { return world.FindGameObjectsWithTag(side); }
    // Sorted, so that an expected list can be written from left to right whatever order the units
    // were made in.
    std::vector<float> xsOf(const char* side) const {
        std::vector<float> xs;
        for (GameObject* g : tagged(side)) xs.push_back(g->transform().position().x);
        std::sort(xs.begin(), xs.end());
        return xs;
    }

    // Declared before the world, so it is destroyed after it and the asset files outlast the scene
    // that uses them.
    test::TempDir dir;
    World world;
    EventSystem* events = nullptr;
    PowerScript* power = nullptr;
    ObjectPool* pool = nullptr;
    CreateManagerScript* factory = nullptr;
    GameObject* slot = nullptr;
    Button* button = nullptr;
};

TEST_F(FactoryTest, ASecondFactoryDestroysItself) {
    GameObject& other = world.CreateGameObject("CreateManager2");
    other.AddComponent<CreateManagerScript>();
    // The second factory needs a frame to notice the first one and leave the scene; the shared
    // instance must still be the first.
    world.step(1.0f / 60);
    EXPECT_EQ(CreateManagerScript::instance.get(), factory);
    EXPECT_EQ(world.Find("CreateManager2"), nullptr);
}

TEST_F(FactoryTest, ReadsTheHomeBasesOfTheMapWhenTheBattleStarts) {
    // These are the bases' positions on the map, not those of the pieces, which stand at -3 and
    // 60.
    EXPECT_FLOAT_EQ(factory->firstmappos.x, 3);
    EXPECT_FLOAT_EQ(factory->firstmappos.y, -1.14f);
    EXPECT_FLOAT_EQ(factory->lastmappos.x, 54);
    EXPECT_FLOAT_EQ(factory->createPosLeft, 3);
    EXPECT_FLOAT_EQ(factory->createPosRight, 54);
}

TEST_F(FactoryTest, TheFrontFlagOfEachSide) {
    // The left side's front flag is its greatest x and the right side's its smallest. With no flag
    // the result is a value far off the map on the side's own end, which callers must not use as a
    // place.
    EXPECT_FLOAT_EQ(factory->GetCreatePosX(true), -10000) << "no flag at all";
    EXPECT_FLOAT_EQ(factory->GetCreatePosX(false), 10000);
    flag(5, "left");
    flag(12, "left");
    // Unowned and further right than the rest, this flag would win the search for the left side if
    // owners were not compared. The answer has to stay 12.
    flag(100, "null");
    EXPECT_FLOAT_EQ(factory->GetCreatePosX(true), 12);
    EXPECT_FLOAT_EQ(factory->GetCreatePosX(false), 10000) << "no flag of the enemy";
    flag(50, "right");
    flag(30, "right");
    // Of 50 and 30 the smaller is nearer the player, so it is the enemy's front.
    EXPECT_FLOAT_EQ(factory->GetCreatePosX(false), 30);
}

TEST_F(FactoryTest, APlayerSquadStandsBehindTheFrontFlagTowardsTheEnemy) {
    flag(20, "left");
    flag(40, "right");
    factory->soldierUnit = 3;
    pressWith(&CreateManagerScript::CreateSoldier, 3);

    // The front flag is at 20 and the squad starts 6 behind it, with soldiers 1 apart: 14, 15 and
    // 16.
    EXPECT_EQ(xsOf("left"), (std::vector<float>{14, 15, 16}));
    // The spacing adds up while a squad is placed and must be back at zero, or the next squad
    // would start out of place.
    EXPECT_FLOAT_EQ(factory->tempBosluk, 0);
    EXPECT_EQ(factory->fillDuration, 7);
    EXPECT_LT(fill(), 0.01f) << "the cool-down has started";
    // A charge is 20, taken from a full pool of 100. Three soldiers still cost it only once.
    EXPECT_FLOAT_EQ(power->leftCount, 80) << "one charge for the whole squad";
    for (GameObject* s : tagged("left")) {
        EXPECT_EQ(s->name(), "soldier_type3(Clone)");
        // The height comes from the home base and not from the flag, which stands at y = 0.
        EXPECT_FLOAT_EQ(s->transform().position().y, factory->firstmappos.y);
        EXPECT_EQ(s->layerName(), "soldierleft");
        EXPECT_EQ(s->find("Gun")->layerName(), "soldierleft") << "inactive children too";
        EXPECT_NE(s->find("HealthBar(Clone)"), nullptr);
        ASSERT_NE(s->parent(), nullptr);
        EXPECT_EQ(s->parent()->name(), "SoldierTeam");
        EXPECT_EQ(s->parent()->parent(), &pool->gameObject()) << "the player's squads live in the pool";
        EXPECT_EQ(s->find("HealthBar(Clone)")->tag(), "Untagged") << "only the root carries the side";
    }
    const auto lines = EventLog::lines();
    // The log gets a line for each soldier, not for the squad; the first one is the soldier
    // furthest from the front, at x = 14.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(
        lines[0].find(R"j("event":"spawn","name":"soldier_type3(Clone)","side":"left","x":14.0,"y":-1.14)j"),
        std::string::npos)
        << lines[0];
}

TEST_F(FactoryTest, AnEnemySquadStandsBeyondItsFrontFlagFacingLeft) {
    flag(20, "left");
    flag(40, "right");
    flag(55, "right");
    factory->soldierUnit = 3;
    factory->CreateEnemySoldier(4);

    // The front is the flag at 40, so the squad starts at 46. The flag at 55 lies further back and
    // plays no part.
    EXPECT_EQ(xsOf("right"), (std::vector<float>{46, 47, 48}));
    EXPECT_FLOAT_EQ(factory->tempBosluk, 0);
    EXPECT_FLOAT_EQ(power->rightCount, 80);
    for (GameObject* s : tagged("right")) {
        EXPECT_EQ(s->name(), "soldier_type4(Clone)");
        EXPECT_EQ(s->layerName(), "soldierright");
        EXPECT_EQ(s->find("Gun")->layerName(), "soldierright");
        EXPECT_NE(s->find("HealthBar(Clone)"), nullptr);
        // Soldiers are turned by rotation, whereas the enemy's machines are mirrored by a negative
        // scale; the machine test checks the opposite.
        EXPECT_NEAR(s->transform().eulerAngles().y, 180, 1e-3) << "turned about the vertical axis";
        ASSERT_NE(s->parent(), nullptr);
        EXPECT_EQ(s->parent()->parent(), nullptr) << "enemy squads stay at the top of the scene";
    }
}

// Far off the map a paid-for squad would never reach the battle: it enters at its home base.
TEST_F(FactoryTest, WithNoFlagOfTheirSideSquadsEnterAtTheirHomeBase) {
    flag(20, "null");
    // Capturing has to begin before the presses, or the messages would be gone by the time they
    // are checked.
    log::Capture cap;
    pressWith(&CreateManagerScript::CreateSoldier, 1);
    factory->CreateEnemySoldier(1);
    // One soldier stands exactly on the base, at x = 3. The distance of 6 that is kept from a flag
    // doesn't apply here.
    EXPECT_EQ(xsOf("left"), (std::vector<float>{factory->firstmappos.x}));
    EXPECT_EQ(xsOf("right"), (std::vector<float>{factory->lastmappos.x}));
    EXPECT_FLOAT_EQ(power->leftCount, 80) << "the squad stands on the map, so it is paid for";
    EXPECT_TRUE(cap.contains("left side holds no flag: its squad enters at its home base"));
    EXPECT_TRUE(cap.contains("right side holds no flag: its squad enters at its home base"));
}

TEST_F(FactoryTest, AMissingUnitAssetIsReportedOnceByItsPath) {
    std::filesystem::remove(dir.path() / "Prefabs/Supports/Soldiers/soldier_type2.prefab.json");
    std::filesystem::remove(dir.path() / "Prefabs/Other/HealthBar.prefab.json");
    // Prefabs stay in memory once loaded, so the removed files count as missing only after a
    // reload.
    Assets::reload();
    flag(20, "left");
    log::Capture cap;
    // Both types are pressed twice, so a message count of 1 at the end shows that the second round
    // reported nothing new.
    for (int round = 0; round < 2; ++round) {
        readySlot();
        pressWith(&CreateManagerScript::CreateSoldier, 2);
        readySlot();
        pressWith(&CreateManagerScript::CreateSoldier, 1);
    }
    // Type 1 has its prefab and spawns once in each round. A missing health bar leaves a unit
    // without one but doesn't stop it.
    EXPECT_EQ(xsOf("left").size(), 2u) << "the squads of the type that exists, without health bars";
    const std::string root = dir.path().string();
    EXPECT_EQ(cap.count("no prefab 'Prefabs/Supports/Soldiers/soldier_type2' in '" + root + "': skipped"), 1);
    EXPECT_EQ(cap.count("no prefab 'Prefabs/Other/HealthBar' in '" + root + "': skipped"), 1);
}

TEST_F(FactoryTest, ACoolingSlotOrNoPressedButtonCreatesNothing) {
    // A slot is ready only at a fill of 1, so half full counts as cooling down. The refusal comes
    // before power or cool-down are touched.
    slot->GetComponent<Image>()->setFillAmount(0.5f);
    pressWith(&CreateManagerScript::CreateSoldier, 1);
    EXPECT_FLOAT_EQ(power->leftCount, 100);
    EXPECT_TRUE(button->interactable()) << "no second cool-down starts";

    slot->GetComponent<Image>()->setFillAmount(1);
    events->SetSelectedGameObject(nullptr);
    factory->CreateSoldier(1);
    // Something is selected this time, but it carries no button, which must count the same as no
    // press.
    events->SetSelectedGameObject(&world.CreateGameObject("NotAButton"));
    factory->CreateVehicle(1);
    EXPECT_FLOAT_EQ(power->leftCount, 100);
    EXPECT_FLOAT_EQ(fill(), 1);
    EXPECT_TRUE(tagged("left").empty());
}

TEST_F(FactoryTest, ShortPowerStillCostsTheCoolDownButCreatesNothing) {
    // One short of the 20 a unit costs. The cool-down starts before power is tested, so the slot
    // empties while the 19 points stay.
    power->leftCount = 19;
    pressWith(&CreateManagerScript::CreateVehicle, 2);
    pressWith(&CreateManagerScript::CreateSoldier, 1);
    EXPECT_LT(fill(), 0.01f);
    EXPECT_FLOAT_EQ(power->leftCount, 19);
    EXPECT_TRUE(tagged("left").empty());
    // The squad's parent object must not be made before the power test has passed, or a refused
    // press would leave it empty in the scene.
    EXPECT_EQ(world.Find("SoldierTeam"), nullptr);
}

TEST_F(FactoryTest, FivePaidPressesEmptyTheFullPool) {
    // 100 points pay for five squads at 20 each. The slot is readied every time, so the sixth
    // press can only fail for want of power.
    for (int i = 0; i < 6; ++i) {
        readySlot();
        pressWith(&CreateManagerScript::CreateSoldier, 1);
    }
    EXPECT_FLOAT_EQ(power->leftCount, 0) << "the sixth press is refused";
    EXPECT_EQ(tagged("left").size(), 5u);
}

TEST_F(FactoryTest, AMissingAssetEndsTheStep) {
    std::filesystem::remove(dir.path() / "Prefabs/Supports/Soldiers/soldier_type2.prefab.json");
    std::filesystem::remove(dir.path() / "Prefabs/Supports/Tanks/tank_type2.prefab.json");
    Assets::reload();
    factory->soldierUnit = 3;
    pressWith(&CreateManagerScript::CreateSoldier, 2);
    readySlot();
    pressWith(&CreateManagerScript::CreateTank, 2);
    factory->CreateEnemySoldier(2);
    // Destroyed objects leave the scene with a step, so a squad parent that was made and then
    // dropped would be gone by now.
    world.step(1.0f / 60);
    EXPECT_TRUE(tagged("left").empty());
    EXPECT_TRUE(tagged("right").empty());
    EXPECT_EQ(world.Find("SoldierTeam"), nullptr) << "no empty squad is left behind";
    // The spacing must be back at zero on the path that fails too, although a squad of three was
    // asked for.
    EXPECT_FLOAT_EQ(factory->tempBosluk, 0);
    EXPECT_TRUE(EventLog::lines().empty());
}

TEST_F(FactoryTest, AUnitWhoseAssetIsMissingCostsNoPowerAndLeavesTheSlotReady) {
    std::filesystem::remove(dir.path() / "Prefabs/Supports/Soldiers/soldier_type4.prefab.json");
    std::filesystem::remove(dir.path() / "Prefabs/Supports/Vehicles/vehicle_type3.prefab.json");
    std::filesystem::remove(dir.path() / "Prefabs/Supports/Cannons/cannon_type2.prefab.json");
    std::filesystem::remove(dir.path() / "Prefabs/Supports/Tanks/tank_type5.prefab.json");
    Assets::reload();
    flag(20, "left");
    flag(40, "right");
    // A cannon is fired through the marker and looks at the remembered button, not at the selected
    // one. Without this line it would be refused before its asset mattered.
    factory->clickedButton = slot;
    struct Press {
        void (CreateManagerScript::*op)(int);
        int type;
    };
    for (const Press p :
         {Press{&CreateManagerScript::CreateSoldier, 4}, Press{&CreateManagerScript::CreateVehicle, 3},
          Press{&CreateManagerScript::CreateCannon, 2}}) {
        // The slot is not readied between the rows. A cool-down or charge wrongly started by one
        // would make the later checks fail, and so would the working vehicle press at the end.
        pressWith(p.op, p.type);
        EXPECT_FLOAT_EQ(power->leftCount, 100) << p.type;
        EXPECT_FLOAT_EQ(fill(), 1) << "no cool-down for type " << p.type;
        EXPECT_TRUE(button->interactable());
    }
    factory->CreateEnemySoldier(4);
    factory->CreateEnemyTank(5);
    // The enemy has no slot to spare, so its power is the only cost that a missing asset could
    // wrongly take.
    EXPECT_FLOAT_EQ(power->rightCount, 100);
    EXPECT_TRUE(tagged("left").empty());
    EXPECT_TRUE(tagged("right").empty());

    // The same slot then creates a unit that exists, and pays for it.
    pressWith(&CreateManagerScript::CreateVehicle, 2);
    // This press succeeds on a slot that nobody readied, which it could not do if one of the
    // failed presses had used it up.
    EXPECT_EQ(tagged("left").size(), 1u);
    EXPECT_LT(power->leftCount, 100);
    EXPECT_LT(fill(), 0.01f);
}

TEST_F(FactoryTest, ADropNeitherTestsNorStartsAButtonAndCostsThePlayerNothing) {
    flag(20, "left");
    factory->soldierUnit = 2;
    slot->GetComponent<Image>()->setFillAmount(0.3f);
    events->SetSelectedGameObject(slot);  // a slot cooling down is selected: the drop ignores it
    factory->DropSoldier(true, {31.5f, 7, 0}, 3);
    // The squad starts at the drop's own x with the usual distance of 1: 31.5 and 32.5. The flag
    // at 20, which would have given 14, is ignored.
    EXPECT_EQ(xsOf("left"), (std::vector<float>{31.5f, 32.5f}));
    // The drop point's height of 7 is not used; soldiers land at the level of the home base.
    for (GameObject* s : tagged("left")) EXPECT_FLOAT_EQ(s->transform().position().y, factory->firstmappos.y);
    EXPECT_FLOAT_EQ(power->leftCount, 100);
    EXPECT_FLOAT_EQ(fill(), 0.3f);
    // The drop's flag and position must be cleared when it ends, or the next ordinary squad would
    // be treated as a drop and placed there.
    EXPECT_FALSE(factory->isDrop);
    EXPECT_FLOAT_EQ(factory->tmpPosX, 0);
    // 7 is the value for type 3. It is only computed: the slot's fill stayed at 0.3.
    EXPECT_EQ(factory->fillDuration, 7) << "the cool-down is still worked out";
}

TEST_F(FactoryTest, AnEnemyDropUnloadsEvenShortOfPowerAndPaysWhenItCan) {
    struct Case {
        float power;
        float after;
    };
    // With 10 points the charge of 20 is left out and 10 remain; with 30 it is taken and 10
    // remain. Soldiers land in both rows.
    for (const Case c : {Case{10, 10}, Case{30, 10}}) {
        power->rightCount = c.power;
        factory->DropSoldier(false, {25, 3, 0}, 1);
        EXPECT_FLOAT_EQ(power->rightCount, c.after) << c.power;
    }
    // Two drops of one soldier each at the same point, so both stand at 25.
    EXPECT_EQ(xsOf("right"), (std::vector<float>{25, 25}));
    power->rightCount = 10;
    // The same 10 points that didn't stop a drop do stop an ordinary squad, so the count stays at
    // two.
    factory->CreateEnemySoldier(1);
    EXPECT_EQ(tagged("right").size(), 2u) << "an ordinary enemy squad needs the power";
}

TEST_F(FactoryTest, NothingIsCreatedForTheEnemyOnceTheBattleIsOver) {
    GameManager& gm = world.CreateGameObject("GameManager").AddComponent<GameManager>();
    // The manager starts in this frame, and the flag is set afterwards so that its start-up cannot
    // undo it.
    world.step(1.0f / 60);
    gm.gameOver = true;
    factory->CreateEnemySoldier(1);
    factory->CreateEnemyTank(1);
    // A drop ignores a lack of power, but it must not get past the end of the battle.
    factory->DropSoldier(false, {25, 0, 0}, 1);
    EXPECT_TRUE(tagged("right").empty());
    EXPECT_FLOAT_EQ(power->rightCount, 100);
}

TEST_F(FactoryTest, SoldierTypesSevenToNineKeepTheCoolDown) {
    // Types 7 and 9 have names of their own, while 0 and 10 lie outside the range and fall back to
    // type 1. None of the four has a cool-down, so the previous one stays in force.
    const std::pair<int, const char*> cases[] = {
        {9, "soldier_type9"}, {0, "soldier_type1"}, {10, "soldier_type1"}, {7, "soldier_type7"}};
    for (auto [type, name] : cases) {
        readySlot();
        // A value that the soldiers' cool-downs don't contain, so finding it again proves that
        // nothing was written.
        factory->fillDuration = 42;
        pressWith(&CreateManagerScript::CreateSoldier, type);
        EXPECT_EQ(factory->soldiername, name) << type;
        EXPECT_EQ(factory->fillDuration, 42) << type;
    }
}

TEST(CreateManagerCoolDown, ByKindAndType) {
    struct Case {
        const char* kind;
        int type;
        int expected;
    };
    // The third argument, 99 here, comes back whenever the table has no entry for the type, as
    // with soldier 0 and 7 or tank 9. Vehicle 6 and ballistics 6 do have entries, although machine
    // names stop at type 5.
    const Case cases[] = {{"soldier", 1, 2},  {"soldier", 2, 2},  {"soldier", 3, 7},     {"soldier", 4, 5},
                          {"soldier", 5, 7},  {"soldier", 6, 10}, {"soldier", 7, 99},    {"soldier", 0, 99},
                          {"vehicle", 1, 15}, {"vehicle", 5, 19}, {"vehicle", 6, 20},    {"tank", 1, 26},
                          {"panzer", 5, 34},  {"drone", 1, 26},   {"ballistics", 6, 36}, {"tank", 9, 99}};
    for (const Case& c : cases) {
        EXPECT_EQ(CreateManagerScript::CoolDownFor(c.kind, c.type, 99), c.expected)
            << c.kind << " " << c.type;
    }
}

TEST(CreateManagerSpawnOffsets, ByKindTypeAndSide) {
    using K = CreateManagerScript::Kind;
    struct Case {
        K kind;
        int type;
        bool left;
        float x, y;
    };
    // Offsets are added to the side's home base. The enemy's are not simply the player's with the
    // sign turned: ballistics use -10 and 20, helicopter type 1 or 2 uses -15 or 10, and the drone
    // keeps -2 on both sides. For helicopters and aircraft the height depends on the type as well,
    // so a change to one row says nothing about its neighbours.
    const Case cases[] = {
        {K::Vehicle, 3, true, -9, 0.8f},      {K::Tank, 1, true, -9, 0.8f},
        {K::Panzer, 5, false, 9, 0.8f},       {K::Cannon, 2, true, -15, 0.8f},
        {K::Cannon, 2, false, 15, 0.8f},      {K::Ballistics, 4, true, -10, 1.6f},
        {K::Ballistics, 4, false, 20, 1.6f},  {K::Helicopter, 2, true, -15, 4.6f},
        {K::Helicopter, 3, true, -15, 4.3f},  {K::Helicopter, 5, true, -15.5f, 11.9f},
        {K::Helicopter, 1, false, 10, 4.6f},  {K::Helicopter, 4, false, 10, 4.3f},
        {K::Helicopter, 5, false, 15.5f, 15}, {K::Aircraft, 3, true, -10, 5.5f},
        {K::Aircraft, 4, true, -10, 6.4f},    {K::Aircraft, 5, false, 10, 7},
        {K::Drone, 1, true, -2, 4.8f},        {K::Drone, 1, false, -2, 4.8f},
    };
    for (const Case& c : cases) {
        const Vec2 off = CreateManagerScript::SpawnOffset(c.kind, c.type, c.left);
        EXPECT_FLOAT_EQ(off.x, c.x) << CreateManagerScript::Info(c.kind).name << c.type << c.left;
        EXPECT_FLOAT_EQ(off.y, c.y) << CreateManagerScript::Info(c.kind).name << c.type << c.left;
    }
}

TEST_F(FactoryTest, MachinesAreNamedPlacedLayeredAndGivenBarsByKind) {
    struct Case {
        void (CreateManagerScript::*op)(int);
        int type;
        const char* name;
        int fillDuration;
        const char* layer;  // null: nothing is spawned
        bool bar;
    };
    // The rows must stay in this order, because the last one expects the name that the helicopter
    // row left behind.
    const Case cases[] = {
        {&CreateManagerScript::CreateVehicle, 2, "vehicle_type2", 16, "carleft", true},
        {&CreateManagerScript::CreateTank, 3, "tank_type3", 30, "carleft", true},
        {&CreateManagerScript::CreatePanzer, 5, "panzer_type5", 34, "carleft", true},
        {&CreateManagerScript::CreateHelicopter, 1, "helicopter_type1", 26, "Default", false},
        // A type outside 1 to 5 keeps the last name, which the vehicles' folder does not have; the
        // cool-down table still knows type 6.
        {&CreateManagerScript::CreateVehicle, 6, "helicopter_type1", 20, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + c.name);
        readySlot();
        // Each spawn costs 20, so the pool is refilled to keep the rows independent of one
        // another.
        power->leftCount = 100;
        const size_t before = tagged("left").size();
        pressWith(c.op, c.type);
        EXPECT_EQ(factory->carname, c.name);
        EXPECT_EQ(factory->fillDuration, c.fillDuration);
        // Nothing new may appear in this case, and the row has to end here, since the checks below
        // would look at the previous row's unit.
        if (!c.layer) {
            EXPECT_EQ(tagged("left").size(), before);
            continue;
        }
        ASSERT_EQ(tagged("left").size(), before + 1);
        // Relies on the tag lookup listing the newest unit last.
        GameObject* unit = tagged("left").back();
        EXPECT_EQ(unit->name(), std::string(c.name) + "(Clone)");
        EXPECT_EQ(unit->layerName(), c.layer);
        // The layer has to reach the children too, not only the root.
        EXPECT_EQ(unit->find("Wheel")->layerName(), c.layer);
        EXPECT_EQ(unit->find("HealthBar(Clone)") != nullptr, c.bar);
        EXPECT_GT(unit->transform().localScale().x, 0) << "the player's machines face right";
    }
    GameObject* tank = world.Find("tank_type3(Clone)");
    ASSERT_NE(tank, nullptr);
    // The base at (3, -1.14) and the tank's offset of (-9, 0.8) give (-6, -0.34). The tank starts
    // behind the base, and flags have no say in where machines appear.
    EXPECT_FLOAT_EQ(tank->transform().position().x, factory->firstmappos.x - 9);
    EXPECT_FLOAT_EQ(tank->transform().position().y, factory->firstmappos.y + 0.8f);
}

TEST_F(FactoryTest, EnemyMachinesAreMirroredAtTheEnemyHome) {
    struct Case {
        void (*op)(CreateManagerScript&, int);
        int type;
        const char* name;
        Vec2 offset;
        const char* layer;
        bool bar;
        bool mirrored;
    };
    const Case cases[] = {
        {[](CreateManagerScript& f, int t) { f.CreateEnemyVehicle(t); },
         1,
         "vehicle_type1",
         {9, 0.8f},
         "carright",
         true,
         true},
        {[](CreateManagerScript& f, int t) { f.CreateEnemyCannon(t); },
         2,
         "cannon_type2",
         {15, 0.8f},
         "carright",
         false,
         true},
        {[](CreateManagerScript& f, int t) { f.CreateEnemyBallistics(t); },
         3,
         "ballistics_type3",
         {20, 1.6f},
         "carright",
         true,
         true},
        {[](CreateManagerScript& f, int t) { f.CreateEnemyAirCraft(t); },
         5,
         "aircraft_type5",
         {10, 7},
         "Default",
         false,
         true},
        {[](CreateManagerScript& f, int t) { f.CreateEnemyHelicopter(t); },
         5,
         "helicopter_type5",
         {15.5f, 15},
         "Default",
         false,
         true},
        {[](CreateManagerScript& f, int t) { f.CreateEnemyDrone(t); },
         4,
         "drone_type1",
         {-2, 4.8f},
         "Default",
         false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Refilled for each row, so that the 80 checked at the end is always one charge of 20.
        power->rightCount = 100;
        c.op(*factory, c.type);
        GameObject* unit = world.Find(std::string(c.name) + "(Clone)");
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->tag(), "right");
        // The vehicle stands at 54 + 9 = 63, behind the enemy's base as seen from the player. The
        // drone's -2 puts it at 52, on the battle's side.
        EXPECT_FLOAT_EQ(unit->transform().position().x, factory->lastmappos.x + c.offset.x);
        EXPECT_FLOAT_EQ(unit->transform().position().y, factory->lastmappos.y + c.offset.y);
        // The size is 0.5 either way and only the sign tells a mirrored machine. The drone is the
        // one row that keeps a positive scale.
        EXPECT_FLOAT_EQ(unit->transform().localScale().x, c.mirrored ? -0.5f : 0.5f);
        EXPECT_NEAR(unit->transform().eulerAngles().y, 0, 1e-3) << "mirrored, not turned";
        EXPECT_EQ(unit->layerName(), c.layer);
        EXPECT_EQ(unit->find("HealthBar(Clone)") != nullptr, c.bar);
        EXPECT_FLOAT_EQ(power->rightCount, 80);
    }
}

TEST_F(FactoryTest, TheMarkerOpensClosesAndFiresWithTheButtonThatOpenedIt) {
    // This marker has no script of its own, so the test makes the calls that firing would make:
    // the support's operation first, then CloseTarget.
    GameObject& marker = world.CreateGameObject("Target");
    marker.SetActive(false);
    marker.transform().setPosition({22, 1, 0});
    GameObject& fire = world.CreateGameObject("ButtonFire");
    fire.SetActive(false);
    factory->target = &marker;
    factory->buttonFire = &fire;

    slot->GetComponent<Image>()->setFillAmount(0.3f);  // the cool-down is tested when it fires
    // Opening is allowed at a fill of 0.3, since a cooling slot matters only when the strike is
    // called.
    pressWith(&CreateManagerScript::CreateTarget, 12);
    EXPECT_TRUE(marker.activeSelf());
    EXPECT_TRUE(fire.activeSelf());
    EXPECT_EQ(factory->clickedButton.get(), slot);
    // The second press brings another code than the one that opened the marker, 7 instead of 12,
    // and still closes it without switching over.
    pressWith(&CreateManagerScript::CreateTarget, 7);
    EXPECT_FALSE(marker.activeSelf()) << "a second press closes it";
    EXPECT_FALSE(fire.activeSelf());

    pressWith(&CreateManagerScript::CreateTarget, 12);
    events->SetSelectedGameObject(nullptr);  // firing comes from the marker, not from a slot
    factory->CreateBallistics(2);
    factory->CloseTarget();
    // With nothing selected, the factory can know the slot only from the button stored when the
    // marker opened. That slot is at 0.3, so the strike is refused without a charge.
    EXPECT_TRUE(tagged("left").empty()) << "the opening slot is still cooling down";
    EXPECT_FLOAT_EQ(power->leftCount, 100);
    EXPECT_FALSE(marker.activeSelf());
    EXPECT_FALSE(fire.activeSelf());

    readySlot();
    pressWith(&CreateManagerScript::CreateTarget, 12);
    events->SetSelectedGameObject(nullptr);
    factory->CreateBallistics(2);
    factory->CloseTarget();
    // The calls are the same as in the refused attempt; only the readied slot differs.
    EXPECT_NE(world.Find("ballistics_type2(Clone)"), nullptr);
    EXPECT_EQ(factory->fillDuration, 28);
    EXPECT_LT(fill(), 0.01f);
    GameObject* sign = world.Find("SetTarget(Clone)");
    ASSERT_NE(sign, nullptr);
    // The sign is not a child of the marker, or it would vanish as soon as the marker is hidden.
    EXPECT_EQ(sign->parent(), nullptr) << "left where the marker was";
    EXPECT_FLOAT_EQ(sign->transform().position().x, 22);
    // The sign removes itself, and 3.1 seconds must be enough for that.
    test::stepSeconds(world, 3.1);
    EXPECT_EQ(world.Find("SetTarget(Clone)"), nullptr);
}

TEST_F(FactoryTest, TheDroneIsAlwaysTheFirstType) {
    // Stands in for opening the marker, which is what normally stores the button that a strike
    // charges.
    factory->clickedButton = slot;
    factory->CreateDrone(3);
    EXPECT_EQ(factory->carname, "drone_type1");
    // The cool-down follows the type that was asked for: 30 belongs to type 3, whereas type 1,
    // whose prefab is used, has 26.
    EXPECT_EQ(factory->fillDuration, 30);
    EXPECT_NE(world.Find("drone_type1(Clone)"), nullptr);
}

TEST_F(FactoryTest, TheFirstSquadOfTheTutorialMovesItOn) {
    // The tutorial objects are switched only on this level, so it has to be stored before the
    // press.
    SettingsStore::SetInt("ActiveLevel", 1);
    GameObject& first = world.CreateGameObject("TutorialObject1");
    GameObject& canvas = world.CreateGameObject("Canvas");
    GameObject& header = world.CreateGameObject("PanelHeader", &canvas);
    GameObject& second = world.CreateGameObject("TutorialObject2", &header);
    // The next object starts hidden two levels below the canvas, so the factory has to reach an
    // inactive child to show it.
    second.SetActive(false);
    pressWith(&CreateManagerScript::CreateSoldier, 1);
    EXPECT_FALSE(first.activeSelf());
    EXPECT_TRUE(second.activeSelf());
}

TEST_F(FactoryTest, SelectingAUnitMarksItOnce) {
    pressWith(&CreateManagerScript::CreateSoldier, 1);
    GameObject* soldier = tagged("left").front();
    soldier->transform().setPosition({4, 2, 0});
    factory->AddSelectionObject(soldier);
    GameObject* mark = soldier->find("selection");
    ASSERT_NE(mark, nullptr);
    // The mark sits 0.1 to the left of the unit and 1.2 above it: 4 - 0.1 = 3.9 and 2 + 1.2 = 3.2.
    EXPECT_FLOAT_EQ(mark->transform().position().x, 3.9f);
    EXPECT_FLOAT_EQ(mark->transform().position().y, 3.2f);
    // Hidden as if the unit had been deselected. The next call must find this child by its name
    // and show it, or marks would pile up with every selection.
    mark->SetActive(false);
    factory->AddSelectionObject(soldier);
    EXPECT_TRUE(mark->activeSelf()) << "the existing mark is shown again";
    EXPECT_EQ(soldier->children().size(), 3u) << "gun, health bar and one mark";
}

TEST_F(FactoryTest, TheSlotButtonsReachTheFactoryByName) {
    events->SetSelectedGameObject(slot);
    // Scene buttons name the operation as text, so renaming a method without its registered name
    // would break them with no compile error.
    factory->gameObject().SendMessage("CreateTank", 4);
    EXPECT_EQ(factory->carname, "tank_type4");
    EXPECT_FLOAT_EQ(power->leftCount, 80);
    EXPECT_NE(world.Find("tank_type4(Clone)"), nullptr);
}

// The factory with the game's own unit assets: every row of the unit table whose kind is in the
// content enters the field from its prefab, with its side, layer and health bar.
class FactoryRowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Assets::setRoot(TV_ASSETS_DIR_FOR_TESTS);
        // Drops prefabs that earlier tests loaded from a temporary root, so that the units below
        // come from the game's own files.
        Assets::reload();
        const auto project = Assets::resolve("ProjectSettings", {".json"});
        ASSERT_TRUE(project);
        ProjectSettings::load(Assets::readJson(*project), project->string());
        SettingsStore::openInMemory();
        EventLog::openInMemory();
        // There is no slot or event system in this fixture, because its test uses only the enemy's
        // operations, which need no button.
        power = &world.CreateGameObject("PowerManager").AddComponent<PowerScript>();
        for (auto [tag, x] : {std::pair{"firstmap", -3.0f}, std::pair{"lastmap", 60.0f}}) {
            GameObject& p = world.CreateGameObject(std::string(tag) + "piece");
            p.setTag(tag);
            p.transform().setPosition({x, -2.64f, 0});
            world.CreateGameObject("basepref", &p);
        }
        // The result is not needed here; the call only makes sure the pool is there before the
        // factory starts.
        ObjectPool::Instance();
        factory = &world.CreateGameObject("CreateManager").AddComponent<CreateManagerScript>();
        world.step(1.0f / 60);
    }
    void TearDown() override {
        EventLog::close();
        ProjectSettings::reset();
        SettingsStore::openInMemory();
    }

    World world;
    PowerScript* power = nullptr;
    CreateManagerScript* factory = nullptr;
};

// A kind is in the content once any of its prefabs is; from then on every type of it must be.
bool kindInContent(UnitKind kind) {
    // One prefab that resolves is enough to bring the whole kind in. A kind with none is passed
    // over, so content can be added kind by kind but not half a kind.
    for (const UnitRow& row : unitRows()) {
        if (row.kind == kind && Assets::resolve(row.prefab, {".prefab.json"})) return true;
    }
    return false;
}

TEST_F(FactoryRowsTest, EveryRowOfAKindInTheContentEntersTheFieldFromItsPrefab) {
    int spawned = 0;
    for (const UnitRow& row : unitRows()) {
        if (!kindInContent(row.kind)) continue;
        SCOPED_TRACE(std::string(row.unitName));
        const UnitKindRow& kind = kindRow(row.kind);
        GameObject* asset = nullptr;
        try {
            // The strict load throws on a bad prefab. The error is recorded as a failure and the
            // loop goes on, so one run reports the broken files of all the rows.
            asset = Assets::LoadPrefabStrict(row.prefab);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
            continue;
        }
        ASSERT_NE(asset, nullptr) << "no prefab at " << row.prefab;
        // A clone is named after its prefab's root, so the search for the spawned unit below
        // depends on this match.
        EXPECT_EQ(asset->name(), row.unitName);

        power->rightCount = 100;
        // The operation's name comes from the table, so this also proves that the table and the
        // factory's registered names agree.
        factory->gameObject().SendMessage(kind.enemyCreateOp, row.type);
        world.step(1.0f / 60);  // the bar places itself when it starts
        GameObject* unit = world.Find(std::string(row.unitName) + "(Clone)");
        ASSERT_NE(unit, nullptr) << kind.enemyCreateOp << " " << row.type << " spawned nothing";
        ++spawned;
        EXPECT_EQ(sideOf(*unit), Side::Right);
        // An empty layer name means that the kind sets none, so there is nothing to compare.
        if (!kind.layerRight.empty()) {
            EXPECT_EQ(unit->layerName(), kind.layerRight);
        }
        HealthBarScript* bar = HealthBarScript::Of(*unit);
        // Checked in both directions: a kind without bars must not get one either.
        EXPECT_EQ(bar != nullptr, kind.healthBar);
        if (bar) {
            EXPECT_FLOAT_EQ(bar->HealthVal, row.health);
            EXPECT_EQ(bar->healthPos, Vec3(row.healthBarAt.x, row.healthBarAt.y, 100));
            // Re-parented to size itself, so the local position is exact to float rounding only.
            EXPECT_NEAR(bar->transform().localPosition().x, row.healthBarAt.x, 1e-3);
            EXPECT_NEAR(bar->transform().localPosition().y, row.healthBarAt.y, 1e-3);
        }
        world.Destroy(unit);
        // Takes the destroyed unit out of the scene before the next row spawns, so that units
        // don't gather on the field.
        world.step(1.0f / 60);
    }
    // Without this check the test would pass with no content at all, as every row would be passed
    // over.
    EXPECT_GT(spawned, 0) << "no kind of the table is in the content";
}

TEST(FactoryRows, TheOperationsTheTableNamesExist) {
    const TypeInfo* factory = TypeRegistry::find("CreateManagerScript");
    const TypeInfo* command = TypeRegistry::find("EnemyManagerScript");
    // Both types must be registered before their operations can be looked up, so a null here ends
    // the test.
    ASSERT_TRUE(factory && command);
    for (const UnitKindRow& kind : unitKindRows()) {
        SCOPED_TRACE(std::string(kind.name));
        // Only the registration is tested, by name and without a call, so this holds for kinds
        // that are not in the content as well.
        EXPECT_TRUE(factory->findOp(kind.createOp));
        EXPECT_TRUE(factory->findOp(kind.enemyCreateOp));
        // The enemy command keeps each support kind coming by a step of the same name.
        if (kind.enemyCode != 0 && kind.kind != UnitKind::Soldier) {
            EXPECT_TRUE(command->findOp(kind.createOp));
        }
    }
    for (const UnitRow& row : unitRows()) {
        // Rows without a slot operation leave the name empty, and there is nothing to look up for
        // them.
        if (!row.slotOp.empty()) {
            EXPECT_TRUE(factory->findOp(row.slotOp)) << row.itemName;
        }
    }
}

// The ragdolls that soldiers leave are built when the battle starts, so that a death reads and
// parses no file in its frame: gone from the disk afterwards, every one of them can still be had.
TEST(FactoryStartTest, BuildsEverySoldierTypesRagdollWhenTheBattleStarts) {
    const auto project = Assets::resolve("ProjectSettings", {".json"});
    ASSERT_TRUE(project);
    ProjectSettings::load(Assets::readJson(*project), project->string());
    SettingsStore::openInMemory();
    test::TempDir dir;
    test::writeUnitAssets(dir);
    // Type 3 names a ragdoll of its own, so the factory has to read the name from each soldier's
    // prefab instead of building a fixed set.
    dir.write(
        "Prefabs/Supports/Soldiers/soldier_type3.prefab.json",
        R"({"name": "soldier_type3", "components": [{"type": "SoldierScript", "strRagdoll": "ragdoll_third"}]})");
    const std::string ragdolls[] = {"ragdoll_body", "ragdoll_bodyc", "ragdoll_third"};
    for (const std::string& n : ragdolls)
        dir.write("Prefabs/Other/" + n + ".prefab.json", R"({"name": ")" + n + "\"}");
    Assets::setRoot(dir.path());
    {
        // The inner scope ends the world before the settings and the asset root are put back.
        World world;
        world.CreateGameObject("CreateManager").AddComponent<CreateManagerScript>();
        // The ragdolls must be loaded within this one frame, because their files are deleted
        // straight after it.
        world.step(1.0f / 60);
        for (const std::string& n : ragdolls)
            std::filesystem::remove(dir.path() / ("Prefabs/Other/" + n + ".prefab.json"));
        for (const std::string& n : ragdolls) {
            // The file is gone, so the load can succeed only from what the first frame left in
            // memory.
            const GameObject* r = Assets::LoadPrefab("Prefabs/Other/" + n);
            ASSERT_NE(r, nullptr) << n;
            EXPECT_EQ(r->name(), n);
        }
    }
    ProjectSettings::reset();
    Assets::setRoot(TV_ASSETS_DIR_FOR_TESTS);
}

}  // namespace
}  // namespace tv
