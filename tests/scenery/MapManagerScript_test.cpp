/*
 * Lays the real battlefield prefab in a test world and checks what the map script makes of it:
 * which map the stored settings select, how the pieces join, who owns each flag and which colours
 * the ground takes. Settings have to be written before the prefab is instantiated, and one world
 * step has to follow, because the results exist only once the scripts have started. Tests of a
 * single map share the fixture's world through build() and pieces(), while those that go through
 * several maps stage a fresh World per case. The settings store outlives these worlds, so the
 * fixture empties it before and after each test.
 */
#include "scenery/MapManagerScript.h"

#include "battle/GameManager.h"
#include "combat/BaseScript.h"
#include "combat/FlagScript.h"
#include "platform/assets/Assets.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/store/SettingsStore.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tv {
namespace {

// What the battle scene has before its battlefield: the camera and the battle controller.
void stage(World& w) {
    GameObject& cam = w.CreateGameObject("Main Camera");
    cam.setTag("MainCamera");
    // The height of -0.76 is checked again once the map has started: the map moves the camera's x
    // to the first base and must leave y alone.
    cam.transform().setPosition({0, -0.76f, -10});
    cam.AddComponent<Camera>();
    w.CreateGameObject("GameManager").AddComponent<GameManager>();
}

// The battlefield prefab of the battle scene, laid in a world with a camera and a battle controller.
class MapManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto project = Assets::resolve("ProjectSettings", {".json"});
        // A fatal check, because the path is dereferenced on the next line.
        ASSERT_TRUE(project);
        ProjectSettings::load(Assets::readJson(*project), project->string());
        // The in-memory store keeps the tests away from settings on disk.
        SettingsStore::openInMemory();
        SettingsStore::DeleteAll();
        SettingsStore::SetString("PlayerFlag", "Germany");
        // A fixed seed makes random choices come out the same on each run.
        Random::seed(77);
        stage(world);
    }
    void TearDown() override {
        SettingsStore::DeleteAll();
        ProjectSettings::reset();
    }

    // Lays the prefab in the fixture's world and returns the started map script. MissionNo and the
    // other settings must be stored before the call, since the step inside it is when they take
    // effect.
    MapManagerScript& build() {
        GameObject* field = Assets::LoadPrefab("Prefabs/Battle/Battlefield");
        EXPECT_NE(field, nullptr);
        world.Instantiate(*field);
        world.step(1.0f / 60);  // starts: the controller reads the countries, the map paints the flags
        return *world.FindWithTag("MapManager")->GetComponent<MapManagerScript>();
    }

    // The laid pieces from left to right.
    std::vector<GameObject*> pieces() const {
        std::vector<GameObject*> out;
        // The tag sits on the base, a child of the piece, so the piece itself is the parent.
        for (GameObject* base : world.FindGameObjectsWithTag("basepref")) out.push_back(base->parent());
        // Sorting by x makes front() the left home piece and back() the right one, whatever order
        // the tag search gives.
        std::sort(out.begin(), out.end(), [](GameObject* a, GameObject* b) {
            return a->transform().position().x < b->transform().position().x;
        });
        return out;
    }

    static std::string ownerOf(GameObject* piece) {
        return piece->find("basepref/flag")->GetComponent<FlagScript>()->owner;
    }

    World world;
};

// The first three fields are stored as settings; map and pieces are the results expected from
// them.
struct MapCase {
    int missionNo, vsMode, vsMapNo;
    int map, pieces;
};

TEST_F(MapManagerTest, PicksTheMapAndLaysItsPiecesOverlappingByOneUnit) {
    // With vsMode 0 or 2 the mission number is the map, so {3, 2, 9} gives map 3. With vsMode 1
    // the map is vsMapNo + 1 and the mission is ignored: {9, 1, 0} gives map 1 and {1, 1, 19}
    // gives map 20. Missions 25, 0 and -3 have no map of their own and fall back to map 1.
    const MapCase cases[] = {
        {1, 0, 0, 1, 4},   {4, 0, 0, 4, 4},   {5, 0, 0, 5, 5},   {7, 0, 0, 7, 5},  {8, 0, 0, 8, 6},
        {10, 0, 0, 10, 6}, {11, 0, 0, 11, 6}, {20, 0, 0, 20, 6}, {25, 0, 0, 1, 4}, {0, 0, 0, 1, 4},
        {-3, 0, 0, 1, 4},  {9, 1, 0, 1, 4},   {1, 1, 19, 20, 6}, {1, 1, 6, 7, 5},  {3, 2, 9, 3, 4},
    };
    for (const MapCase& c : cases) {
        SCOPED_TRACE("mission " + std::to_string(c.missionNo) + " vs " + std::to_string(c.vsMode) + "/" +
                     std::to_string(c.vsMapNo));
        World fresh;  // each map in its own battle scene
        stage(fresh);
        SettingsStore::SetInt("MissionNo", c.missionNo);
        SettingsStore::SetInt("VSMode", c.vsMode);
        SettingsStore::SetInt("VSMapNo", c.vsMapNo);
        fresh.Instantiate(*Assets::LoadPrefab("Prefabs/Battle/Battlefield"));
        fresh.step(1.0f / 60);
        auto& map = *fresh.FindWithTag("MapManager")->GetComponent<MapManagerScript>();
        EXPECT_EQ(map.mapNo, c.map);
        EXPECT_EQ(map.mapsize, c.pieces);

        std::vector<GameObject*> laid;
        for (GameObject* base : fresh.FindGameObjectsWithTag("basepref")) laid.push_back(base->parent());
        // Fatal, so that front() and back() below are not called on an empty list.
        ASSERT_EQ(int(laid.size()), c.pieces);
        float expectedLeft = MapManagerScript::kStartX;
        for (size_t i = 0; i < laid.size(); ++i) {
            const Bounds b = laid[i]->GetComponent<SpriteRenderer>()->bounds();
            EXPECT_NEAR(b.size.x, 30, 1e-3);
            EXPECT_NEAR(b.min().x, expectedLeft, 1e-3) << "piece " << i;
            EXPECT_NEAR(laid[i]->transform().position().y, MapManagerScript::kPieceY, 1e-4);
            // Only the two outermost pieces may be home pieces; a middle piece whose name starts
            // with "home" fails as well.
            const bool home = i == 0 || i + 1 == laid.size();
            EXPECT_EQ(laid[i]->name().starts_with("home"), home) << laid[i]->name();
            // Each piece starts one unit before the previous one ends, so pieces 30 wide advance
            // by 29: four of them cover 4 * 30 - 3 = 117 units.
            expectedLeft = b.max().x - 1;
        }
        EXPECT_EQ(laid.front()->tag(), "firstmap");
        EXPECT_EQ(laid.back()->tag(), "lastmap");

        // The backdrop of the chosen map alone is shown.
        GameObject* backdrops = fresh.Find("Battlefield(Clone)/Backdrops");
        ASSERT_NE(backdrops, nullptr);
        for (size_t i = 0; i < backdrops->childCount(); ++i) {
            // Backdrops are matched by their order under the parent: child 0 belongs to map 1,
            // hence the + 1.
            EXPECT_EQ(backdrops->child(i)->activeSelf(), int(i) + 1 == c.map) << backdrops->child(i)->name();
        }
    }
}

TEST_F(MapManagerTest, HomeBasesSitAtTheOuterEndsAndTheEnemyOwnsEveryOtherFlag) {
    SettingsStore::SetInt("MissionNo", 2);
    build();
    const auto laid = pieces();
    ASSERT_EQ(laid.size(), 4u);
    GameObject* firstBase = laid.front()->find("basepref");
    GameObject* lastBase = laid.back()->find("basepref");
    EXPECT_FLOAT_EQ(firstBase->transform().localPosition().x, 9);
    EXPECT_FLOAT_EQ(lastBase->transform().localPosition().x, -9);
    EXPECT_EQ(firstBase->layerName(), "baseblockleft");
    EXPECT_EQ(lastBase->layerName(), "baseblockright");
    // Only the base object changes layer; its stop points keep meeting the units.
    EXPECT_EQ(firstBase->find("stoppointleft")->layerName(), "Default");

    EXPECT_EQ(ownerOf(laid.front()), "left");
    int enemyMiddles = 0;
    // With four pieces the middles are indexes 1 and 2, so both must belong to "right" to reach
    // the count of 2.
    for (size_t i = 1; i + 1 < laid.size(); ++i) enemyMiddles += ownerOf(laid[i]) == "right";
    EXPECT_EQ(enemyMiddles, 2);
    EXPECT_EQ(ownerOf(laid.back()), "right");

    EXPECT_FALSE(lastBase->find("Canvas 2")->activeSelf());
    EXPECT_TRUE(firstBase->find("Canvas 2")->activeSelf());
    // The camera starts over the player's base, which is the leftmost one.
    EXPECT_FLOAT_EQ(Camera::main()->gameObject().transform().position().x,
                    firstBase->transform().position().x);
    EXPECT_FLOAT_EQ(Camera::main()->gameObject().transform().position().y, -0.76f);

    // The home flags behind each home base.
    GameObject* leftHome = world.FindWithTag("leftflag");
    GameObject* rightHome = world.FindWithTag("rightflag");
    ASSERT_NE(leftHome, nullptr);
    ASSERT_NE(rightHome, nullptr);
    EXPECT_TRUE(leftHome->isChildOf(*laid.front()));
    EXPECT_TRUE(rightHome->isChildOf(*laid.back()));
    EXPECT_LT(leftHome->transform().position().x, firstBase->transform().position().x);
    EXPECT_GT(rightHome->transform().position().x, lastBase->transform().position().x);
    // Exactly one object carries each home tag, so the lookups above cannot have picked one of
    // several.
    EXPECT_EQ(world.FindGameObjectsWithTag("leftflag").size(), 1u);
    EXPECT_EQ(world.FindGameObjectsWithTag("rightflag").size(), 1u);
}

TEST_F(MapManagerTest, TheCameraMayBeDraggedToWithinReachOfEitherHomePiece) {
    // The drag limits follow the home pieces: 4.4 inside the first and the last piece's centre.
    const std::pair<int, float> cases[] = {{1, 90}, {6, 119}, {9, 148}};
    for (auto [mission, lastX] : cases) {
        World fresh;
        stage(fresh);
        SettingsStore::SetInt("MissionNo", mission);
        fresh.Instantiate(*Assets::LoadPrefab("Prefabs/Battle/Battlefield"));
        EXPECT_FLOAT_EQ(
            fresh.FindWithTag("firstmap")->transform().position().x + MapManagerScript::kDragMargin, 7.4f);
        EXPECT_FLOAT_EQ(
            fresh.FindWithTag("lastmap")->transform().position().x - MapManagerScript::kDragMargin,
            lastX - 4.4f);
    }
}

TEST_F(MapManagerTest, FlagsShowThePlayersCountryAtHomeAndTheEnemysEverywhereElse) {
    SettingsStore::SetInt("MissionNo", 8);
    build();
    const auto laid = pieces();
    ASSERT_EQ(laid.size(), 6u);
    // "Germany" is the PlayerFlag stored in SetUp. No enemy country is stored, so the other flags
    // show "EmptyFlag".
    EXPECT_EQ(BaseScript::FlagPictureName(laid.front()->find("basepref/flag")), "Germany");
    for (size_t i = 1; i < laid.size(); ++i) {
        EXPECT_EQ(BaseScript::FlagPictureName(laid[i]->find("basepref/flag")), "EmptyFlag") << i;
    }
}

// GroundFor is called without a world. Map 3 with style 9 still gets groundsprite1, so a listed
// map ignores the style. For 0, 21, 25 and 30 the style picks the sprite, with 2 and 3 sharing
// groundsprite2 and the unknown 12 falling back to groundsprite1, while both colours stay the
// same.
TEST(MapManagerGround, TheTableGivesEachMapItsGroundAndOtherNumbersFollowTheStyle) {
    struct Case {
        int map, style;
        const char *sprite, *ground, *trench;
    } cases[] = {
        {1, 0, "groundsprite6", "8E7F7A", "715645"},  {3, 9, "groundsprite1", "BA6B0C", "715747"},
        {7, 0, "groundsprite9", "E9E9E9", "9A9595"},  {18, 0, "groundsprite7", "504947", "333333"},
        {20, 0, "groundsprite6", "462409", "66473E"}, {25, 2, "groundsprite2", "DB8C56", "715645"},
        {25, 3, "groundsprite2", "DB8C56", "715645"}, {25, 4, "groundsprite4", "DB8C56", "715645"},
        {0, 8, "groundsprite3", "DB8C56", "715645"},  {21, 9, "groundsprite9", "DB8C56", "715645"},
        {30, 1, "groundsprite1", "DB8C56", "715645"}, {30, 12, "groundsprite1", "DB8C56", "715645"},
    };
    for (const Case& c : cases) {
        const auto look = MapManagerScript::GroundFor(c.map, c.style);
        EXPECT_EQ(look.sprite, c.sprite) << c.map << "/" << c.style;
        EXPECT_EQ(look.groundColor, c.ground) << c.map;
        EXPECT_EQ(look.trenchColor, c.trench) << c.map;
    }
}

// Mission 25 borrows the pieces and backdrop of map 1 but not its ground: map 1 would give
// groundsprite6 and 8E7F7A, whereas here the stored style 4 gives groundsprite4 and DB8C56.
TEST_F(MapManagerTest, GroundAndTrenchesTakeTheMapsColoursAndMissionsPastTwentyTheStoredStyle) {
    SettingsStore::SetInt("MissionNo", 25);
    SettingsStore::SetInt("GroundNo", 4);
    build();
    EXPECT_EQ(pieces().size(), 4u);
    EXPECT_TRUE(world.Find("Battlefield(Clone)/Backdrops/map1")->activeSelf());
    const auto strips = world.FindGameObjectsWithTag("groundsprite");
    // The exact count matters, since the loop below would pass over an empty list without checking
    // anything. The same holds for the eight trenches.
    ASSERT_EQ(strips.size(), 12u);
    for (GameObject* g : strips) {
        const auto* s = g->GetComponent<SpriteRenderer>();
        EXPECT_EQ(s->sprite->name, "groundsprite4");
        EXPECT_EQ(s->color, GameManager::HexToColor("DB8C56"));
    }
    const auto trenches = world.FindGameObjectsWithTag("trenchbase");
    ASSERT_EQ(trenches.size(), 8u);
    for (GameObject* t : trenches)
        EXPECT_EQ(t->GetComponent<SpriteRenderer>()->color, GameManager::HexToColor("715645"));
}

}  // namespace
}  // namespace tv
