/*
 * These tests drive the enemy command in a small simulated battle and judge it by its pending
 * invocations, its public lists and the spawns written to the event log. The fixture builds the
 * world, start() stores the level and mode and adds the command, play() advances game time, and
 * spawns() reads back what the right side has created so far. Whatever the command reads as it
 * starts, such as bases and stored army slots, has to be in place before start(). Tables of levels
 * call SetUp() again for each case, on top of the call the test framework makes. Repertoire and
 * item name conversion are tested without a world.
 */
#include "production/EnemyManagerScript.h"

#include "battle/GameManager.h"
#include "combat/BaseScript.h"
#include "combat/FlagScript.h"
#include "platform/assets/Assets.h"
#include "platform/core/EventLog.h"
#include "platform/core/Log.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/store/SettingsStore.h"
#include "power/PowerScript.h"
#include "production/CreateManagerScript.h"
#include "production/UnitAssets.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <memory>

namespace tv {
namespace {

// Steps are due within a frame of game time after the frame the command started in.
constexpr double kFrames = 2 * 1.3 / 60;

// One unit creation taken from the event log: its time in game seconds and its object name, which
// carries the "(Clone)" suffix.
struct Spawn {
    double t;
    std::string name;
};

// A battle without a battlefield: the controller, both power pools, the factory, the two home
// bases, an enemy flag and the enemy command for the level asked for.
class EnemyCommandTest : public ::testing::Test {
protected:
    // Safe to call repeatedly within one test, because table cases use it to get a new world, log,
    // settings store and random sequence. The project settings come from the real asset directory,
    // so they are loaded before the root moves to the temporary directory holding the unit assets.
    void SetUp() override {
        Assets::setRoot(TV_ASSETS_DIR_FOR_TESTS);
        const auto project = Assets::resolve("ProjectSettings", {".json"});
        ASSERT_TRUE(project);
        ProjectSettings::load(Assets::readJson(*project), project->string());
        test::writeUnitAssets(dir);
        Assets::setRoot(dir.path());
        SettingsStore::openInMemory();
        EventLog::openInMemory();
        // A fixed seed makes the drawn waits and unit types repeatable, which the statistical
        // bounds in later tests rely on.
        Random::seed(7);
        // Without this reset, the assignment below would construct the new world while the old one
        // still existed.
        w.reset();  // cases of a table start afresh too
        w = std::make_unique<World>();
        gm = &w->CreateGameObject("GameManager").AddComponent<GameManager>();
        power = &w->CreateGameObject("PowerManager").AddComponent<PowerScript>();
        // The tag sits on the parent piece and not on the base, so these two home bases do not
        // join the command's list of bases; a later test counts exactly the two it tagged itself.
        for (auto [tag, x] : {std::pair{"firstmap", 0.0f}, std::pair{"lastmap", 60.0f}}) {
            GameObject& piece = w->CreateGameObject(tag);
            piece.setTag(tag);
            GameObject& base = w->CreateGameObject("basepref", &piece);
            base.transform().setPosition({x, -1, 0});
        }
        GameObject& flag = w->CreateGameObject("flag");
        flag.setTag("flag");
        flag.transform().setPosition({40, 0, 0});
        flag.AddComponent<FlagScript>().owner = "right";
        factory = &w->CreateGameObject("CreateManager").AddComponent<CreateManagerScript>();
    }
    // The world goes first, so its objects are destroyed while the log, project settings and store
    // are still available. The rest is global state that outlives the fixture, hence the return to
    // the original asset root. Table tests call this at the end of a case, and the framework then
    // calls it once more.
    void TearDown() override {
        w.reset();
        EventLog::close();
        ProjectSettings::reset();
        SettingsStore::openInMemory();
        Assets::setRoot(TV_ASSETS_DIR_FOR_TESTS);
    }

    // The settings are written and the factory is linked before the single step, since that step
    // is what lets the command start with them. The returned reference belongs to the current
    // world and dies with the next SetUp() or TearDown().
    EnemyManagerScript& start(int level, bool versus = false) {
        SettingsStore::SetInt("ActiveLevel", level);
        SettingsStore::SetInt("VSMode", versus ? 1 : 0);
        GameObject& go = w->CreateGameObject("EnemyManager");
        enemy = &go.AddComponent<EnemyManagerScript>();
        enemy->createManager = &factory->gameObject();
        w->step(1.0f / 60);
        return *enemy;
    }
    // Steps game time; with `rich`, the enemy never runs short of power.
    void play(double seconds, bool rich = false) {
        // The target is measured on the game clock and not in counted steps; the small tolerance
        // stops rounding in the accumulated time from adding one more step.
        const double end = w->clock().time + seconds;
        while (w->clock().time < end - 1e-9) {
            // The refill goes into the pool, not into gm->rightPower, so the command still sees it
            // through the mirror and not before the mirror's first tick.
            if (rich) power->rightCount = 100;
            w->step(1.0f / 60);
        }
    }
    // Returns matching right-side spawns in log order, counted from the last SetUp(), so tests
    // compare totals before and after a phase. The fragment matches anywhere in the name:
    // "vehicle_type" finds every vehicle type, and an empty fragment finds every unit.
    std::vector<Spawn> spawns(std::string_view fragment) const {
        std::vector<Spawn> out;
        for (const std::string& line : EventLog::lines()) {
            const auto j = nlohmann::json::parse(line);
            if (j["event"] != "spawn" || j["side"] != "right") continue;
            const std::string name = j["name"];
            if (name.find(fragment) != std::string::npos) out.push_back({j["t"].get<double>(), name});
        }
        return out;
    }
    // Builds a base the command can find by tag. Its child is the stop point: rightTouched marks
    // an enemy held there, and deactivating the child releases it. Call this before start() so
    // that the base is in the command's list.
    GameObject& baseWithStopPoint(float x) {
        GameObject& base = w->CreateGameObject("basepref");
        base.setTag("basepref");
        base.transform().setPosition({x, 0, 0});
        w->CreateGameObject("stoppointright", &base).AddComponent<BaseScript>();
        return base;
    }

    test::TempDir dir;
    // Owns every object the raw pointers below refer to. They dangle once it is reset, and enemy
    // stays stale after a new SetUp() until start() runs again.
    std::unique_ptr<World> w;
    GameManager* gm = nullptr;
    PowerScript* power = nullptr;
    CreateManagerScript* factory = nullptr;
    EnemyManagerScript* enemy = nullptr;
};

// The times are absolute, as each case begins with a new world and clock. Playing 60 s, far beyond
// the last entry at 20 s, also proves that no further squad follows the script.
TEST_F(EnemyCommandTest, TheFirstFourLevelsFollowTheirScript) {
    struct Case {
        int level;
        std::vector<double> squads;
        bool advance;
    };
    const Case cases[] = {
        {1, {3, 6, 9}, false},
        {2, {3, 6, 9, 15}, false},
        {3, {3, 6, 9, 15}, true},
        {4, {3, 6, 9, 15, 20}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        SetUp();
        EnemyManagerScript& em = start(c.level);
        EXPECT_EQ(em.IsInvoking("OrderRun"), c.advance);
        EXPECT_FALSE(em.IsInvoking("OrderSoldier"));
        EXPECT_FALSE(em.IsInvoking("OrderSupport"));
        play(60);
        const auto squads = spawns("soldier_type");
        ASSERT_EQ(squads.size(), c.squads.size());
        for (size_t i = 0; i < squads.size(); ++i) EXPECT_NEAR(squads[i].t, c.squads[i], kFrames) << i;
        // Level 4 is left out because its repertoire adds 1-3, so its squads may be of another
        // type.
        if (c.level < 4) {
            for (const Spawn& s : squads)
                EXPECT_EQ(s.name, "soldier_type1(Clone)") << "the repertoire is 1-1";
        }
        EXPECT_TRUE(em.supports.empty());
        EXPECT_EQ(spawns("").size(), squads.size()) << "no supports";
        TearDown();
    }
}

// Level 3 is the contrast case: same setup, but its advance order fires at 25 s. The clock has run
// two steps before play(24.9), so the first check falls just short of 25 s and the second, 0.2 s
// later, just past it.
TEST_F(EnemyCommandTest, LevelsOneAndTwoNeverSendTheirHeldUnitsOn) {
    for (int level : {1, 2, 3}) {
        SCOPED_TRACE(level);
        SetUp();
        GameObject& base = baseWithStopPoint(30);
        start(level);
        w->step(1.0f / 60);
        base.find("stoppointright")->GetComponent<BaseScript>()->rightTouched = true;
        play(24.9);
        EXPECT_TRUE(base.find("stoppointright")->activeSelf());
        play(0.2);
        EXPECT_EQ(base.find("stoppointright")->activeSelf(), level < 3) << "released at 25 s from level 3";
        TearDown();
    }
}

// RunOrder() is called directly, so the result does not depend on when the advance chain would
// fire. The two bases differ in rightTouched alone.
TEST_F(EnemyCommandTest, TheAdvanceOrderReleasesOnlyBasesHoldingAnEnemy) {
    GameObject& held = baseWithStopPoint(30);
    GameObject& empty = baseWithStopPoint(45);
    EnemyManagerScript& em = start(5);
    ASSERT_EQ(em.bases.size(), 2u);
    held.find("stoppointright")->GetComponent<BaseScript>()->rightTouched = true;
    em.RunOrder();
    EXPECT_FALSE(held.find("stoppointright")->activeSelf());
    EXPECT_TRUE(empty.find("stoppointright")->activeSelf());
}

// The enemy's power reaches the command only through the pool's mirror, first at its 2 s tick, as
// in the game: the opening squad asked for at 1 s finds none, so the first squad is the chain's.
TEST_F(EnemyCommandTest, FromLevelFiveTheChainsRun) {
    EnemyManagerScript& em = start(5);
    EXPECT_TRUE(em.IsInvoking("CreateSoldier"));
    EXPECT_TRUE(em.IsInvoking("OrderSoldier"));
    EXPECT_TRUE(em.IsInvoking("OrderRun"));
    EXPECT_TRUE(em.IsInvoking("OrderSupport"));
    play(200, true);
    const auto squads = spawns("soldier_type");
    // Two waits in three of 2 to 6 s and one of 20 s average roughly 9 s, so 200 s yields little
    // more than 20 squads. The margin is thin, and a change in the order or number of random draws
    // can move the count.
    ASSERT_GT(squads.size(), 20u);
    EXPECT_NEAR(squads[0].t, 3, kFrames) << "the infantry chain's first order";
    int longWaits = 0;
    for (size_t i = 1; i < squads.size(); ++i) {
        const double gap = squads[i].t - squads[i - 1].t;
        EXPECT_GE(gap, 2 - kFrames) << i;
        EXPECT_LE(gap, 20 + kFrames) << i;
        // Short waits end at 6 s, so a gap above 19.9 s can only be the long one; the slack
        // absorbs frame rounding.
        if (gap > 19.9) ++longWaits;
    }
    EXPECT_GT(longWaits, 0) << "one wait in three is 20 s";
    EXPECT_LT(longWaits, int(squads.size()) / 2);
    EXPECT_TRUE(em.IsInvoking("OrderRun")) << "the advance chain goes on";
}

// Below level 85 the chain's first order comes at 3 s, when the power is there; from 85 on it comes
// at 1 s, finds no power yet and waits one of its waits (2 to 6 s, or 20 s) for the next.
TEST_F(EnemyCommandTest, FromLevelEightyFiveTheInfantryChainOpensAtOnce) {
    // The two levels lie on either side of the threshold at 85. No TearDown() is needed between
    // them, as SetUp() drops the old world itself.
    for (const int level : {84, 90}) {
        SCOPED_TRACE(level);
        SetUp();
        EnemyManagerScript& em = start(level);
        EXPECT_EQ(em.IsInvoking("CreateSoldier"), level < 85) << "the opening squad";
        EXPECT_TRUE(em.IsInvoking("OrderSoldier"));
        // Long enough for the slowest case: an order at 1 s followed by a 20 s wait gives a squad
        // at about 21 s.
        play(30);
        const auto squads = spawns("soldier_type");
        ASSERT_FALSE(squads.empty());
        const double first = squads[0].t;
        if (level < 85) {
            EXPECT_NEAR(first, 3, kFrames);
        } else {
            // Not at 3 s: that would be the later opening of the levels below.
            const double wait = first - 1;
            // For example, a first squad at 5.4 s means a wait of 4.4 s and passes, while one at 3
            // s means a wait of 2 s and is rejected.
            EXPECT_TRUE((wait > 2 + kFrames && wait <= 6 + kFrames) || std::abs(wait - 20) < kFrames)
                << first;
        }
    }
}

// Calls CreateSoldier() directly without stepping the world, so no chain adds draws of its own.
// The expected share is 0.667 + 0.067 = 0.733, about 440 of 600, and the tolerance of 0.05 allows
// 30 draws either way.
TEST_F(EnemyCommandTest, InCampaignBattlesTwoSquadsInThreeAreOfTheFirstType) {
    EnemyManagerScript& em = start(15);
    ASSERT_EQ(em.soldiers.size(), 5u);
    int first = 0;
    const int draws = 600;
    for (int i = 0; i < draws; ++i) {
        // Refilled before every draw, because with too little power nothing is drawn and rndSayi
        // would keep the previous result and be counted twice.
        gm->rightPower = 100;
        em.CreateSoldier();
        if (em.rndSayi == 1) ++first;
        EXPECT_NE(em.rndSayi, 2) << "type 2 is never in the campaign";
    }
    // 2/3 by the default plus 1/3 × 1/5 drawn from the list.
    EXPECT_NEAR(double(first) / draws, 2.0 / 3 + 1.0 / 15, 0.05);
}

// The two conditions are tested apart: first full lists with power 19, then power 100 with empty
// lists. The final check covers all four calls.
TEST_F(EnemyCommandTest, ShortPowerOrAnEmptyListCreatesNothing) {
    EnemyManagerScript& em = start(20);
    gm->rightPower = 19;
    em.CreateSoldier();
    em.CreateSupport();
    em.supports.clear();
    em.soldiers.clear();
    gm->rightPower = 100;
    em.CreateSoldier();
    em.CreateSupport();
    EXPECT_TRUE(spawns("").empty());
}

TEST_F(EnemyCommandTest, AfterEnemyStopNoInfantryOrSupportIsDrawnButDrawnKindsKeepComing) {
    start(9);
    play(40, true);
    const size_t squadsBefore = spawns("soldier_type").size();
    const size_t vehiclesBefore = spawns("vehicle_type1").size();
    ASSERT_GT(squadsBefore, 0u);
    ASSERT_GT(vehiclesBefore, 0u) << "level 9 has drawn its vehicles by now";
    gm->enemyStop = true;
    // The longest infantry wait is 20 s, so 25 s guarantees that a pending order meets the flag.
    // The chain then does not schedule itself again, which is why clearing the flag later brings
    // no squads back.
    play(25, true);  // every chain has looked at the flag by now
    const size_t squadsStopped = spawns("soldier_type").size();
    gm->enemyStop = false;
    play(60, true);
    EXPECT_EQ(spawns("soldier_type").size(), squadsStopped) << "the infantry chain ended for good";
    EXPECT_FALSE(enemy->IsInvoking("OrderSoldier"));
    EXPECT_FALSE(enemy->IsInvoking("OrderSupport"));
    EXPECT_TRUE(enemy->IsInvoking("CreateVehicle"));
    // Even at the longest interval of 29 s, the last 60 s leave room for two vehicles, so the
    // total must rise by at least two.
    EXPECT_GT(spawns("vehicle_type1").size(), vehiclesBefore + 1) << "vehicles every 5 to 29 s";
}

// The infantry chain stops at the end of the battle as well, whereas the advance chain is still
// scheduled 40 s later.
TEST_F(EnemyCommandTest, TheSupportChainEndsWhenTheBattleIsOver) {
    EnemyManagerScript& em = start(30);
    play(2);
    gm->gameOver = true;
    play(40);
    EXPECT_FALSE(em.IsInvoking("OrderSoldier"));
    EXPECT_FALSE(em.IsInvoking("OrderSupport"));
    EXPECT_TRUE(em.IsInvoking("OrderRun"));
}

TEST_F(EnemyCommandTest, LevelEightHasNoSupportsAndLevelNineHasVehicles) {
    EnemyManagerScript& em = start(8);
    EXPECT_TRUE(em.supports.empty());
    play(90, true);
    EXPECT_FALSE(spawns("soldier_type").empty());
    // Equal counts mean that every unit the enemy created was infantry.
    EXPECT_EQ(spawns("soldier_type").size(), spawns("").size());
    EXPECT_FALSE(em.IsInvoking("CreateVehicle"));
}

TEST_F(EnemyCommandTest, ASupportCodeWithABadTypeIsRepaired) {
    EnemyManagerScript& em = start(5);
    // A list with a single entry makes the random draw certain. The kind, 2, is kept, while the
    // type, 9, is out of range and is replaced by a random one from 1 to 4.
    em.supports = {"2-9"};
    gm->rightPower = 100;
    // The capture has to exist before the call whose message it is meant to catch.
    log::Capture cap;
    em.CreateSupport();
    EXPECT_TRUE(cap.contains("typeno farklı geldi ve random ile duzeltildi: 9"));
    EXPECT_GE(em.typeNo, 1);
    EXPECT_LE(em.typeNo, 4);
    EXPECT_EQ(em.rndSayi2, 2);
    EXPECT_EQ(spawns("vehicle_type").size(), 1u);
}

TEST_F(EnemyCommandTest, EachKindOfSupportReachesItsFactoryStep) {
    EnemyManagerScript& em = start(5);
    const std::pair<const char*, const char*> cases[] = {
        {"2-3", "vehicle_type3"},    {"3-1", "cannon_type1"},     {"4-2", "panzer_type2"},
        {"5-5", "tank_type5"},       {"6-4", "helicopter_type4"}, {"7-2", "aircraft_type2"},
        {"8-5", "ballistics_type5"},
    };
    for (auto [code, name] : cases) {
        em.supports = {code};
        // Both the pool and its mirror are filled by hand, since no step runs here to copy one
        // into the other. Doing so for each case keeps the cost of one unit from blocking the
        // next.
        power->rightCount = 100;
        gm->rightPower = 100;
        em.CreateSupport();
        EXPECT_EQ(spawns(name).size(), 1u) << code;
    }
    em.supports = {"9-1"};
    em.CreateSupport();
    // The log keeps the spawns of the seven cases above, so an unchanged total of 7 shows that
    // kind 9 added nothing.
    EXPECT_EQ(spawns("").size(), 7u) << "an unknown kind does nothing";
}

// The component is used bare, as filling the lists needs nothing but the level. Growth stops at
// level 100 with 35 supports, so 170 gives the same list. Supports are not added in plain code
// order: 4-4 would then be fourteenth, yet it closes the list of fifteen at level 50.
TEST(EnemyRepertoire, GrowsWithTheCampaignLevel) {
    struct Case {
        int level;
        std::vector<std::string> soldiers;
        size_t supports;
        const char* lastSupport;
    };
    const Case cases[] = {
        {0, {}, 0, ""},
        {1, {"1-1"}, 0, ""},
        {3, {"1-1"}, 0, ""},
        {4, {"1-1", "1-3"}, 0, ""},
        {8, {"1-1", "1-3", "1-4"}, 0, ""},
        {9, {"1-1", "1-3", "1-4"}, 1, "2-1"},
        {15, {"1-1", "1-3", "1-4", "1-5", "1-6"}, 2, "2-2"},
        {50, {"1-1", "1-3", "1-4", "1-5", "1-6"}, 15, "4-4"},
        {99, {"1-1", "1-3", "1-4", "1-5", "1-6"}, 34, "8-4"},
        {100, {"1-1", "1-3", "1-4", "1-5", "1-6"}, 35, "8-5"},
        {170, {"1-1", "1-3", "1-4", "1-5", "1-6"}, 35, "8-5"},
    };
    for (const Case& c : cases) {
        EnemyManagerScript em;
        em.AddSoldierUnits(c.level);
        em.AddUnits(c.level);
        EXPECT_EQ(em.soldiers, c.soldiers) << c.level;
        ASSERT_EQ(em.supports.size(), c.supports) << c.level;
        // Calling back() on an empty vector is undefined, so levels without supports skip this
        // check.
        if (c.supports) {
            EXPECT_EQ(em.supports.back(), c.lastSupport) << c.level;
        }
    }
}

// The fraction is dropped, not rounded: 57 gives 5 and 9 gives 0. There is no cap at 10 levels'
// worth either, as 100 gives 10.
TEST_F(EnemyCommandTest, DifficultyIsTheLevelInTens) {
    for (auto [level, difficulty] : {std::pair{57, 5.0f}, {9, 0.0f}, {100, 10.0f}, {3, 0.0f}}) {
        SetUp();
        EXPECT_FLOAT_EQ(start(level).difficultyVal, difficulty) << level;
        TearDown();
    }
}

// The match is exact and case-sensitive, and the kind sets the range of types: soldiers go up to
// 6, the other kinds up to 5. Anything else, including a missing digit or trailing text, gives an
// empty code.
TEST(VersusArmy, ItemNamesBecomeUnitCodes) {
    const std::pair<const char*, const char*> cases[] = {
        {"Soldier_Type1", "1-1"},    {"Soldier_Type6", "1-6"},
        {"Vehicle_Type5", "2-5"},    {"Cannon_Type2", "3-2"},
        {"Panzer_Type4", "4-4"},     {"Tank_Type3", "5-3"},
        {"Helicopter_Type5", "6-5"}, {"Aircraft_Type1", "7-1"},
        {"Ballistics_Type5", "8-5"}, {"tank_type1", ""},
        {"Tank_type1", ""},          {"Drone_Type1", ""},
        {"Soldier_Type7", ""},       {"Tank_Type6", ""},
        {"Vehicle_Type0", ""},       {"", ""},
        {"Tank_Type", ""},           {"Tank_Type1x", ""},
    };
    for (auto [name, code] : cases) EXPECT_EQ(EnemyManagerScript::CodeFor(name), code) << name;
}

// Slots are read in order and split into soldiers and supports. Empty and unknown names are
// skipped, and a repeated item stays repeated, so Tank_Type3 in slots 1 and 8 gives 5-3 twice. The
// level's own repertoire is not added, although level 30 would have one.
TEST_F(EnemyCommandTest, AVersusBattleTakesTheStoredArmy) {
    const char* slots[] = {"Tank_Type3",    "",
                           "tank_type1",    "Drone_Type1",
                           "Soldier_Type4", "Helicopter_Type5",
                           "Soldier_Type6", "Tank_Type3",
                           "Nothing",       ""};
    // Slot keys count from 1, so index 0 is stored as EnemySlot1.
    for (int i = 0; i < 10; ++i) SettingsStore::SetString("EnemySlot" + std::to_string(i + 1), slots[i]);
    EnemyManagerScript& em = start(30, true);
    EXPECT_EQ(em.soldiers, (std::vector<std::string>{"1-4", "1-6"}));
    EXPECT_EQ(em.supports, (std::vector<std::string>{"5-3", "6-5", "5-3"}));
}

// Level 1 still sets the timing, with squads at 3, 6 and 9 s, but the stored army decides the
// type. The campaign's preference for type 1 must not apply, or soldiers absent from the army
// would appear.
TEST_F(EnemyCommandTest, AVersusArmyOfSoldiersOnAScriptedLevelDrawsOnlyFromIt) {
    SettingsStore::SetString("EnemySlot3", "Soldier_Type4");
    start(1, true);
    play(30);
    const auto squads = spawns("");
    ASSERT_EQ(squads.size(), 3u);
    for (const Spawn& s : squads) EXPECT_EQ(s.name, "soldier_type4(Clone)") << "never the default type 1";
}

// Infantry orders find an empty list and create nothing even with ample power, while the support
// side goes on to deploy the stored vehicle.
TEST_F(EnemyCommandTest, AVersusArmyWithoutSoldiersDeploysNoInfantry) {
    SettingsStore::SetString("EnemySlot1", "Vehicle_Type2");
    EnemyManagerScript& em = start(10, true);
    EXPECT_TRUE(em.soldiers.empty());
    play(90, true);
    EXPECT_TRUE(spawns("soldier_type").empty());
    EXPECT_FALSE(spawns("vehicle_type2").empty());
}

}  // namespace
}  // namespace tv
