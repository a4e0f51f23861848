/*
 * Drives debris bursts through a small World: a test adds an ExplodeRocks component, fills in its
 * fields, and the first step makes it throw copies of its fragments and leave one crater. The
 * results are read back by object name, since the copies carry a "(Clone)" suffix and the crater
 * is a "Cukur". The later tests switch from fragments made in code to the real prefabs and check
 * what those contain. Fields have to be set before the first step, because the burst happens in
 * it.
 */
#include "effects/ExplodeRocks.h"

#include "effects/FadeOutDestroy.h"
#include "effects/ThrowObjects.h"
#include "platform/assets/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "settings/GameSettings.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

class ExplodeRocksTest : public ::testing::Test {
protected:
    // The settings are loaded from the real project file, and a failed lookup ends the setup
    // before the optional path is dereferenced. The fixed seed makes the random picks and sizes
    // repeat from run to run, so the statistical checks below cannot pass one time and fail the
    // next.
    void SetUp() override {
        const auto project = Assets::resolve("ProjectSettings", {".json"});
        ASSERT_TRUE(project);
        ProjectSettings::load(Assets::readJson(*project), project->string());
        world.clock().timeScale = GameSettings::TimeScale;
        Random::seed(1907);
    }
    // ProjectSettings is global rather than part of the World, so it would otherwise carry over
    // into the next test.
    void TearDown() override { ProjectSettings::reset(); }

    // Objects already marked for destruction are left out although the world still lists them. The
    // result follows the order of world.objects(), which the scale check on the last copy relies
    // on. The pointers are good only until the world removes those objects.
    std::vector<GameObject*> named(std::string_view prefix) const {
        std::vector<GameObject*> out;
        for (const auto& go : world.objects()) {
            if (!go->destroying() && go->name().starts_with(prefix)) out.push_back(go.get());
        }
        return out;
    }
    // Fragments made in code, so a test sees exactly which one was picked.
    GameObject& fragment(const std::string& name) {
        GameObject& go = world.CreateGameObject(name);
        // The original is switched off so that it only serves as a source to copy; it still turns
        // up in named(), which does not look at the active state.
        go.SetActive(false);
        return go;
    }

    World world;
};

TEST_F(ExplodeRocksTest, ThrowsFragmentsOfRandomSizeAndLeavesACraterUnderTheBlast) {
    GameObject& blast = world.CreateGameObject("ExplodeRocks");
    blast.transform().setPosition({12.5f, 0.8f, 3});
    auto& rocks = blast.AddComponent<ExplodeRocks>();
    rocks.prefabArray = {&fragment("stone_a"), &fragment("stone_b")};
    // Seven differs from the default of 5 that the next test relies on, so a burst that ignored
    // the field would be noticed.
    rocks.numberOfPrefabsToInstantiate = 7;
    // Each axis has its own range, and z has equal ends, so its scale must come out as exactly 2
    // while x and y may vary.
    rocks.minSize = {0.5f, 1, 2};
    rocks.maxSize = {1, 1.5f, 2};
    world.step(1.0f / 60);

    const auto thrown = named("stone_");
    std::vector<GameObject*> copies;
    for (GameObject* go : thrown) {
        // The prefix also matches the two originals, stone_a and stone_b, so only names with the
        // clone suffix are counted.
        if (go->name().ends_with("(Clone)")) copies.push_back(go);
    }
    ASSERT_EQ(copies.size(), 7u);
    for (GameObject* c : copies) {
        EXPECT_EQ(c->transform().position(), Vec3(12.5f, 0.8f, 3));
        EXPECT_EQ(c->transform().rotation(), Quat(1, 0, 0, 0));
        const Vec3 s = c->transform().localScale();
        EXPECT_GE(s.x, 0.5f);
        EXPECT_LE(s.x, 1);
        EXPECT_GE(s.y, 1);
        EXPECT_LE(s.y, 1.5f);
        EXPECT_EQ(s.z, 2);
    }
    // randomScale is overwritten for each fragment, so after the burst it holds the scale of the
    // last one. The crater is compared with the same value further down.
    EXPECT_EQ(copies.back()->transform().localScale(), rocks.randomScale) << "the last fragment's scale";

    const auto craters = named("Cukur(Clone)");
    ASSERT_EQ(craters.size(), 1u);
    // The crater keeps the blast's x, lies 3.5 below it (0.8 - 3.5 = -2.7) and goes to z 0
    // whatever the blast's z, here 3.
    EXPECT_EQ(craters[0]->transform().position(), Vec3(12.5f, -2.7f, 0));
    EXPECT_EQ(craters[0]->transform().localScale(), rocks.randomScale);
}

// Twenty bursts at the default count of 5 give 100 copies. With three kinds that is about 33 of
// each, so the bound of 10 leaves wide room for chance yet fails if one kind is hardly ever
// picked.
TEST_F(ExplodeRocksTest, PicksEveryFragmentAssetOverManyBursts) {
    std::vector<Ref<GameObject>> kinds = {&fragment("stone_a"), &fragment("stone_b"), &fragment("stone_c")};
    for (int i = 0; i < 20; ++i) {
        auto& rocks = world.CreateGameObject("ExplodeRocks").AddComponent<ExplodeRocks>();
        rocks.prefabArray = kinds;
    }
    world.step(1.0f / 60);
    for (const char* name : {"stone_a(Clone)", "stone_b(Clone)", "stone_c(Clone)"}) {
        EXPECT_GT(named(name).size(), 10u) << name;
    }
    // The three originals share the prefix and are counted along with the copies.
    EXPECT_EQ(named("stone_").size(), 3u + 100u);
}

TEST_F(ExplodeRocksTest, RemovesItselfAfterSixSecondsTimesTheTimeScale) {
    auto& rocks = world.CreateGameObject("ExplodeRocks").AddComponent<ExplodeRocks>();
    rocks.prefabArray = {&fragment("stone_a")};
    Ref<GameObject> alive = rocks.gameObject();
    // The delay is scaled by the time scale, so it is 6 × 1.3 = 7.8 s of game time. The checks
    // fall at about 7.75 s and 7.85 s, on either side of it.
    test::stepSeconds(world, 6 * 1.3 - 0.05);
    EXPECT_TRUE(alive);
    test::stepSeconds(world, 0.1);
    EXPECT_FALSE(alive);
}

// Either an empty fragment list or a count of zero or less stops the burst before anything is
// made, crater included. The removal timer must run all the same.
TEST_F(ExplodeRocksTest, MisconfiguredDebrisWarnsAndThrowsNothing) {
    struct Case {
        bool withAssets;
        int count;
        const char* warning;
    };
    const Case cases[] = {
        {false, 5, "Prefab array is empty. Please assign prefabs."},
        {true, 0, "Number of prefabs to instantiate must be greater than 0."},
        {true, -3, "Number of prefabs to instantiate must be greater than 0."},
    };
    GameObject& stone = fragment("stone_a");
    for (const Case& c : cases) {
        // A new capture for each case keeps the count at one, although the second and third cases
        // expect the same text.
        log::Capture capture;
        auto& rocks = world.CreateGameObject("ExplodeRocks").AddComponent<ExplodeRocks>();
        if (c.withAssets) rocks.prefabArray = {&stone};
        rocks.numberOfPrefabsToInstantiate = c.count;
        Ref<GameObject> alive = rocks.gameObject();
        world.step(1.0f / 60);
        EXPECT_EQ(capture.count(c.warning), 1) << c.warning;
        EXPECT_EQ(named("stone_a(Clone)").size(), 0u);
        EXPECT_EQ(named("Cukur").size(), 0u) << "no crater either";
        // It still goes away like any debris, rather than staying in the scene for good.
        test::stepSeconds(world, 6 * 1.3 + 0.05);
        EXPECT_FALSE(alive);
    }
}

TEST_F(ExplodeRocksTest, MissingFragmentAssetIsSkipped) {
    auto& rocks = world.CreateGameObject("ExplodeRocks").AddComponent<ExplodeRocks>();
    // A null entry stays in the draw: a pick that lands on it is lost and not drawn again. Ten
    // picks therefore give fewer than ten copies, but the crater still appears.
    rocks.prefabArray = {Ref<GameObject>{}, &fragment("stone_a")};
    rocks.numberOfPrefabsToInstantiate = 10;
    world.step(1.0f / 60);
    const size_t spawned = named("stone_a(Clone)").size();
    EXPECT_GT(spawned, 0u);
    EXPECT_LT(spawned, 10u);
    EXPECT_EQ(named("Cukur(Clone)").size(), 1u);
}

TEST_F(ExplodeRocksTest, DebrisAssetsThrowRockFragments) {
    struct Case {
        const char* asset;
        size_t fragments;
    };
    const Case cases[] = {
        {"Prefabs/ExplodeRocks", 5}, {"Prefabs/ExplodeRocksSmall", 3}, {"Prefabs/ExplodeRocksBig", 9}};
    for (const Case& c : cases) {
        GameObject* asset = Assets::LoadPrefab(c.asset);
        ASSERT_NE(asset, nullptr) << c.asset;
        // Fragments of the earlier cases are still flying, as only a frame passes per case, so the
        // number thrown is taken as a difference.
        const size_t before = world.FindObjectsOfType<ThrowObjects>().size();
        world.Instantiate(*asset, Vec3{3, 1, 0}, Quat{1, 0, 0, 0});
        world.step(1.0f / 60);
        EXPECT_EQ(world.FindObjectsOfType<ThrowObjects>().size() - before, c.fragments) << c.asset;
    }
    // One crater for each of the three bursts, counted together at the end because none has had
    // time to fade.
    EXPECT_EQ(named("Cukur(Clone)").size(), 3u);
}

TEST_F(ExplodeRocksTest, EffectAssetsLoadWithTheirSpritesAndBodies) {
    for (const std::string& path : Assets::list("Prefabs/Rocks", ".prefab.json")) {
        GameObject* rock = Assets::LoadPrefabStrict(path);
        ASSERT_NE(rock, nullptr) << path;
        auto* sprite = rock->GetComponent<SpriteRenderer>();
        ASSERT_NE(sprite, nullptr) << path;
        EXPECT_TRUE(sprite->sprite) << path;
        EXPECT_NE(rock->GetComponent<Rigidbody2D>(), nullptr) << path;
        EXPECT_NE(rock->GetComponent<ThrowObjects>(), nullptr) << path;
        EXPECT_EQ(rock->layerName(), "ragdoll") << path << " lies on the ground and meets nothing else";
    }
    // Without this count, an empty listing would let the loop above pass without checking a single
    // rock.
    EXPECT_EQ(Assets::list("Prefabs/Rocks", ".prefab.json").size(), 9u);
    for (const char* path :
         {"Prefabs/ExplodeRocks", "Prefabs/ExplodeRocksSmall", "Prefabs/ExplodeRocksBig"}) {
        GameObject* debris = Assets::LoadPrefabStrict(path);
        ASSERT_NE(debris, nullptr) << path;
        auto* rocks = debris->GetComponent<ExplodeRocks>();
        ASSERT_NE(rocks, nullptr) << path;
        EXPECT_GT(rocks->numberOfPrefabsToInstantiate, 0) << path;
        // A null entry would be skipped silently during play and only thin out the burst, so the
        // prefabs are checked for it here.
        for (const auto& kind : rocks->prefabArray) EXPECT_TRUE(kind) << path;
    }
    GameObject* crater = Assets::LoadPrefabStrict(ExplodeRocks::kCrater);
    ASSERT_NE(crater, nullptr);
    ASSERT_NE(crater->GetComponent<SpriteRenderer>(), nullptr);
    EXPECT_EQ(crater->GetComponent<SpriteRenderer>()->sprite->name, "Cukur");
    EXPECT_NE(crater->GetComponent<FadeOutDestroy>(), nullptr)
        << "craters do not pile up for the whole battle";
}

}  // namespace
}  // namespace tv
