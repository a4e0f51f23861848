/*
 * Checks the pool that hands out copies of prefabs by asset name. A request first looks for an
 * inactive copy of that name, otherwise loads the prefab from a folder derived from the name and
 * makes a new copy, unless a cap on that name is reached. ReturnObject only deactivates a copy,
 * which is what makes it available again. The tests run on three tiny prefabs in a temporary asset
 * root and follow the pool through its public fields.
 */
#include "effects/ObjectPool.h"

#include "platform/assets/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

// The key is the part before the first underscore, so "explotion_tank_dust" goes by "explotion"
// and not by "tank". Keys must match exactly, and an unknown or empty key falls back to "Other".
TEST(ObjectPoolFolders, ByTheNameBeforeTheFirstUnderscore) {
    struct Case {
        const char* name;
        const char* folder;
    };
    const Case cases[] = {
        {"vehicle_type1", "Supports/Vehicles"},
        {"bomb_type3b", "Bombs"},
        {"panzer_type2", "Supports/Panzers"},
        {"drone_type1", "Supports/Drones"},
        {"cannon_type1", "Supports/Cannons"},
        {"explotion_tank_dust", "Explotions"},
        {"soldier_type9", "Soldiers"},
        {"aircraft_type1", "Supports/Aircrafts"},
        {"tank_type3", "Supports/Tanks"},
        {"helicopter_type4", "Supports/Helicopters"},
        {"ballistics_type5", "Supports/Ballistics"},
        {"bullet_cannon", "Bullets"},
        {"tank", "Supports/Tanks"},  // no "_": the whole name is the key
        {"Crate", "Other"},
        {"Tank_Type1", "Other"},  // the match is case-sensitive
        {"bullets_x", "Other"},
        {"", "Other"},
        {"_tank", "Other"},
    };
    for (const Case& c : cases) EXPECT_EQ(ObjectPool::FolderFor(c.name), c.folder) << c.name;
}

class ObjectPoolTest : public ::testing::Test {
protected:
    // The files sit where the folder rule leads, for example "bullet_cannon" under
    // Prefabs/Bullets. Crate is stored inactive for the activation test.
    void SetUp() override {
        dir.write("Prefabs/Bullets/bullet_cannon.prefab.json", R"({"name": "bullet_cannon"})");
        dir.write("Prefabs/Other/Crate.prefab.json", R"({"name": "Crate", "active": false})");
        dir.write("Prefabs/Supports/Tanks/tank.prefab.json", R"({"name": "tank"})");
        Assets::setRoot(dir.path());
    }
    // The asset root is global, so it has to be put back before tests that read the real assets.
    void TearDown() override { Assets::setRoot(TV_ASSETS_DIR_FOR_TESTS); }

    test::TempDir dir;
    World world;
};

TEST_F(ObjectPoolTest, InstanceFindsTheLivePoolOrMakesOne) {
    ObjectPool* made = ObjectPool::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject().name(), "ObjectPool");
    EXPECT_EQ(ObjectPool::Instance(), made);
    EXPECT_EQ(world.FindObjectsOfType<ObjectPool>().size(), 1u);

    world.Destroy(&made->gameObject());
    // Destruction takes effect during the step, so the old pool is really gone before the next one
    // is made.
    world.step(1.0f / 60);
    auto& placed = world.CreateGameObject("SceneObjectPool").AddComponent<ObjectPool>();
    EXPECT_EQ(ObjectPool::instance.get(), &placed) << "a pool sets itself as the instance when created";
    // Clearing the reference forces Instance() to search the live objects. It must find the placed
    // pool and not create a second one.
    ObjectPool::instance = nullptr;
    EXPECT_EQ(ObjectPool::Instance(), &placed) << "found among the live objects";
}

TEST_F(ObjectPoolTest, SpawnsACopyPerActiveRequestAndReusesAReturnedOne) {
    ObjectPool& pool = *ObjectPool::Instance();
    const Quat turned = Transform::quatFromEuler({0, 0, 30});
    GameObject* first = pool.GetObject("bullet_cannon", {1, 2, 0}, turned);
    GameObject* second = pool.GetObject("bullet_cannon", {3, 4, 0}, Quat{1, 0, 0, 0});
    ASSERT_TRUE(first && second);
    // An active copy counts as in use, so the second request has to make a new one.
    EXPECT_NE(first, second) << "the first copy is still active";
    EXPECT_EQ(first->name(), "bullet_cannon(Clone)");
    EXPECT_EQ(first->parent(), &pool.gameObject());
    EXPECT_EQ(first->transform().position(), Vec3(1, 2, 0));
    EXPECT_NEAR(first->transform().eulerAngles().z, 30, 1e-3);
    EXPECT_EQ(pool.pooledObjects["bullet_cannon"].size(), 2u);
    EXPECT_EQ(pool.fname, "Bullets");

    pool.ReturnObject(first);
    EXPECT_FALSE(first->activeSelf());
    // Both fields are written when an asset is loaded. Emptying them first means that any load
    // during the next request would leave a trace in fname.
    pool.fname.clear();
    pool.prefab = nullptr;
    GameObject* again = pool.GetObject("bullet_cannon", {7, 8, 0}, Quat{1, 0, 0, 0});
    EXPECT_EQ(again, first) << "the returned copy is handed out again";
    EXPECT_TRUE(again->activeSelf());
    // A reused copy must take the new position and rotation, or it would reappear where it was
    // last used, still turned by 30 degrees.
    EXPECT_EQ(again->transform().position(), Vec3(7, 8, 0));
    EXPECT_NEAR(again->transform().eulerAngles().z, 0, 1e-3);
    EXPECT_EQ(pool.fname, "") << "the asset is not loaded again";
    EXPECT_EQ(pool.newObj.get(), first);
    EXPECT_EQ(pool.pooledObjects["bullet_cannon"].size(), 2u);
}

// The copies come back in the order c, b but are handed out as b, c: the pool scans its list from
// the oldest copy and keeps no queue of returns.
TEST_F(ObjectPoolTest, HandsOutTheFirstInactiveCopyInCreationOrder) {
    ObjectPool& pool = *ObjectPool::Instance();
    GameObject* a = pool.GetObject("tank", {}, Quat{1, 0, 0, 0});
    GameObject* b = pool.GetObject("tank", {}, Quat{1, 0, 0, 0});
    GameObject* c = pool.GetObject("tank", {}, Quat{1, 0, 0, 0});
    ASSERT_TRUE(a && b && c);
    pool.ReturnObject(c);
    pool.ReturnObject(b);
    EXPECT_EQ(pool.GetObject("tank", {}, Quat{1, 0, 0, 0}), b);
    EXPECT_EQ(pool.GetObject("tank", {}, Quat{1, 0, 0, 0}), c);
    EXPECT_EQ(pool.fname, "Supports/Tanks") << "a name without '_' is its own folder key";
}

TEST_F(ObjectPoolTest, CapRefusesSilentlyUntilACopyIsReturned) {
    ObjectPool& pool = *ObjectPool::Instance();
    // The second call overwrites the first, so the cap is 3 and not 5 or 8.
    pool.SetMaxLimit("bullet_cannon", 5);
    pool.SetMaxLimit("bullet_cannon", 3);  // replaces
    EXPECT_EQ(pool.maxLimits.at("bullet_cannon"), 3);
    GameObject* copies[3];
    for (auto& c : copies) {
        c = pool.GetObject("bullet_cannon", {}, Quat{1, 0, 0, 0});
        ASSERT_NE(c, nullptr);
    }
    log::Capture capture;
    EXPECT_EQ(pool.GetObject("bullet_cannon", {}, Quat{1, 0, 0, 0}), nullptr);
    // newObj follows the refusal too and does not keep pointing at the copy handed out before.
    EXPECT_EQ(pool.newObj.get(), nullptr);
    EXPECT_TRUE(capture.lines().empty()) << "no warning for a reached cap";
    pool.ReturnObject(copies[1]);
    // The cap limits how many copies exist, not how many requests are made: reusing a returned
    // copy adds none, so it works with the list full.
    EXPECT_EQ(pool.GetObject("bullet_cannon", {}, Quat{1, 0, 0, 0}), copies[1]);
    EXPECT_NE(pool.GetObject("tank", {}, Quat{1, 0, 0, 0}), nullptr) << "caps are per asset name";
}

TEST_F(ObjectPoolTest, CopyDestroyedElsewhereIsForgottenAndFreesItsPlaceUnderTheCap) {
    ObjectPool& pool = *ObjectPool::Instance();
    pool.SetMaxLimit("bullet_cannon", 2);
    GameObject* shell = pool.GetObject("bullet_cannon", {}, Quat{1, 0, 0, 0});
    GameObject* other = pool.GetObject("bullet_cannon", {}, Quat{1, 0, 0, 0});
    ASSERT_TRUE(shell && other);
    pool.ReturnObject(other);
    world.Destroy(shell);  // a shell removes itself when it explodes
    // Destroy only marks the shell, which stays in the list until the world steps. It must not be
    // handed out in that state, and the returned copy is taken instead.
    GameObject* next = pool.GetObject("bullet_cannon", {}, Quat{1, 0, 0, 0});
    EXPECT_EQ(next, other) << "the dying copy is not handed out";
    world.step(1.0f / 60);
    // After the step one copy is left under the cap of 2, and it is in use, so there is room for a
    // new one. The list ends at two entries again, without the dead one.
    GameObject* fresh = pool.GetObject("bullet_cannon", {}, Quat{1, 0, 0, 0});
    ASSERT_NE(fresh, nullptr) << "the destroyed copy no longer counts against the cap";
    EXPECT_NE(fresh, other);
    EXPECT_EQ(pool.pooledObjects["bullet_cannon"].size(), 2u);
}

TEST_F(ObjectPoolTest, MissingAssetWarnsAndGivesNone) {
    ObjectPool& pool = *ObjectPool::Instance();
    log::Capture capture;
    EXPECT_EQ(pool.GetObject("bomb_type9", {}, Quat{1, 0, 0, 0}), nullptr);
    EXPECT_TRUE(capture.contains("Prefab with name bomb_type9 not found in the Resources folder."));
    // The folder is worked out before the load is tried, so fname is set even though the load
    // fails.
    EXPECT_EQ(pool.fname, "Bombs");
    // Looked up with count because operator[] would itself create the entry whose absence is being
    // checked.
    EXPECT_EQ(pool.pooledObjects.count("bomb_type9"), 0u);
}

TEST_F(ObjectPoolTest, InactiveAssetIsActivatedWhenHandedOut) {
    ObjectPool& pool = *ObjectPool::Instance();
    // The prefab is stored inactive, so a plain copy would be inactive as well, and the next
    // request would take it for a returned one.
    GameObject* crate = pool.GetObject("Crate", {}, Quat{1, 0, 0, 0});
    ASSERT_NE(crate, nullptr);
    EXPECT_TRUE(crate->activeInHierarchy());
    EXPECT_EQ(pool.fname, "Other");
}

TEST_F(ObjectPoolTest, CopiesAndSquadsDieWithThePool) {
    ObjectPool& pool = *ObjectPool::Instance();
    Ref<GameObject> copy = pool.GetObject("bullet_cannon", {}, Quat{1, 0, 0, 0});
    GameObject& squad = world.CreateGameObject("SoldierTeam");
    // The squad did not come from the pool and is only parented to it, which is enough for it to
    // be destroyed along with the pool.
    squad.setParent(&pool.gameObject());
    Ref<GameObject> team = squad;
    world.Destroy(&pool.gameObject());
    world.step(1.0f / 60);
    EXPECT_FALSE(copy);
    EXPECT_FALSE(team);
    // The static reference empties itself when the pool dies, so a later Instance() call does not
    // get a dead object.
    EXPECT_FALSE(ObjectPool::instance);
}

}  // namespace
}  // namespace tv
