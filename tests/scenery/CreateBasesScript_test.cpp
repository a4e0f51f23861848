/*
 * Checks that buildings are cloned near marked places in the colour asked for, and that nothing is
 * placed when places or templates are lacking. The fixture supplies a world with inactive
 * templates and one builder; a test marks its places, calls CreateBases and finds the results
 * again by their clone names. Tests that repeat over seeds must destroy the previous buildings and
 * step the world before building again.
 */
#include "scenery/CreateBasesScript.h"

#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/render/SpriteRenderer.h"
#include "settings/GameSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

namespace tv {
namespace {

class CreateBasesTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 6; ++i) {
            GameObject& b = world.CreateGameObject("building" + std::to_string(i));
            // Each template stands 0.1 lower than the one before, so a clone's height can be
            // checked against its own template.
            b.transform().setPosition({0, -2.64f - 0.1f * i, 0});
            b.AddComponent<SpriteRenderer>();
            b.SetActive(false);
            script().bases.emplace_back(&b);
        }
    }
    CreateBasesScript& script() {
        if (!builder) builder = &world.CreateGameObject("CreateBases").AddComponent<CreateBasesScript>();
        return *builder;
    }
    void place(float x) {
        GameObject& p = world.CreateGameObject("place");
        p.setTag("centerbase");
        p.transform().setPosition({x, -2.64f, 0});
    }
    std::vector<GameObject*> placed() const {
        std::vector<GameObject*> out;
        // Objects already marked for destruction are skipped, so buildings of an earlier round are
        // not counted.
        for (const auto& go : world.objects()) {
            if (go->name().ends_with("(Clone)") && !go->destroying()) out.push_back(go.get());
        }
        return out;
    }

    World world;
    CreateBasesScript* builder = nullptr;
};

TEST_F(CreateBasesTest, BuildingsStandNearTheirPlacesInTheMapColourFromTheFirstFour) {
    const float places[] = {-10, 10, 19, 39};
    for (float x : places) place(x);
    std::set<std::string> kinds;
    for (int seed = 1; seed <= 40; ++seed) {
        Random::seed(seed);
        for (GameObject* old : placed()) world.Destroy(old);
        world.step(1.0f / 60);
        script().CreateBases("#715747");
        const auto made = placed();
        ASSERT_GE(made.size(), 1u) << "seed " << seed;
        EXPECT_EQ(script().count, int(made.size()));
        // Expects baseGo to be the building made last.
        EXPECT_EQ(script().baseGo.get(), made.back());
        for (GameObject* b : made) {
            // Cuts off the 7 characters of "(Clone)"; the digit left at the end gives the
            // template's height.
            const std::string kind = b->name().substr(0, b->name().size() - 7);
            kinds.insert(kind);
            const Vec3 p = b->transform().position();
            const float asAsset = -2.64f - 0.1f * float(kind.back() - '0');
            EXPECT_FLOAT_EQ(p.y, asAsset);
            float nearest = 1e9f;
            for (float x : places) nearest = std::min(nearest, std::abs(p.x - x));
            EXPECT_LE(nearest, CreateBasesScript::kSpread + 1e-4f);
            EXPECT_EQ(b->GetComponent<SpriteRenderer>()->color, GameSettings::GetColor("#715747"));
        }
    }
    // Six templates are offered, but over the 40 seeds exactly the first four must have been used.
    EXPECT_EQ(kinds, (std::set<std::string>{"building0", "building1", "building2", "building3"}));
}

TEST_F(CreateBasesTest, OneBuildingStandsEvenWhenEveryPlaceDrawsEmpty) {
    place(0);
    // With a single place, half of all seeds skip it in the first pass; each still ends with one.
    int fallbacks = 0;
    for (int seed = 1; seed <= 30; ++seed) {
        Random::seed(seed);
        for (GameObject* old : placed()) world.Destroy(old);
        world.step(1.0f / 60);
        script().CreateBases("#333333");
        EXPECT_EQ(placed().size(), 1u);
        // Replays the seed to repeat the draw that decides whether the place is skipped, 1 meaning
        // skipped. This holds as long as that is the first draw CreateBases makes.
        Random::seed(seed);
        fallbacks += Random::Range(0, 1) == 1;
    }
    // Proves that the fallback was exercised.
    EXPECT_GT(fallbacks, 0);
}

TEST_F(CreateBasesTest, NoPlacesOrNoBuildingsPlaceNothing) {
    script().CreateBases("#333333");
    EXPECT_TRUE(placed().empty());
    place(3);
    script().bases.clear();
    script().CreateBases("#333333");
    EXPECT_TRUE(placed().empty());
    EXPECT_EQ(script().count, 0);
}

}  // namespace
}  // namespace tv
