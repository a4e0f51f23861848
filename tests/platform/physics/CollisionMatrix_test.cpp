#include "platform/physics/CollisionMatrix.h"

#include "platform/core/ProjectSettings.h"
#include "platform/core/Reflection.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace tv {
namespace {

class CollisionMatrixTest : public ::testing::Test {
protected:
    void SetUp() override {
        ProjectSettings::load(
            nlohmann::json::parse(R"({"layers": ["Default", "ground", "unitA", "unitB", "lonely"]})"),
            "test");
    }
    void TearDown() override { ProjectSettings::reset(); }
    static int L(const char* name) { return ProjectSettings::layerIndex(name); }
};

TEST_F(CollisionMatrixTest, PairsMeetWhenEitherSideListsTheOther) {
    const auto m = CollisionMatrix::fromJson(nlohmann::json::parse(R"({
        "collisions": {"_comment": "ignored", "unitA": ["ground", "unitB"], "ground": ["unitB"]}
    })"),
                                             "f.json");
    EXPECT_TRUE(m.collides(L("unitA"), L("ground")));
    EXPECT_TRUE(m.collides(L("ground"), L("unitA")));
    EXPECT_TRUE(m.collides(L("unitB"), L("unitA")));
    EXPECT_TRUE(m.collides(L("unitB"), L("ground")));
    EXPECT_FALSE(m.collides(L("unitA"), L("unitA")));
    EXPECT_FALSE(m.collides(L("lonely"), L("ground")));
    EXPECT_FALSE(m.collides(L("Default"), L("Default")));
}

TEST_F(CollisionMatrixTest, WithoutATableEverythingMeets) {
    for (const char* text : {"null", "{}", R"({"gravity": [0, -5]})"}) {
        const auto m = CollisionMatrix::fromJson(nlohmann::json::parse(text), "f.json");
        EXPECT_TRUE(m.collides(L("lonely"), L("unitA"))) << text;
        EXPECT_TRUE(m.collides(31, 0)) << text;
    }
    EXPECT_EQ(CollisionMatrix::gravityFromJson(nlohmann::json::parse(R"({"gravity": [0, -5]})"), "f.json"),
              Vec2(0, -5));
    EXPECT_EQ(CollisionMatrix::gravityFromJson(nlohmann::json(), "f.json"), Vec2(0, -9.81f));
}

TEST_F(CollisionMatrixTest, BadEntriesNameTheirPlace) {
    struct Case {
        const char* json;
        const char* pointer;
    };
    const Case cases[] = {
        {R"({"collisions": {"unitA": ["ground", "nosuch"]}})", "/physics/collisions/unitA/1"},
        {R"({"collisions": {"nosuch": []}})", "/physics/collisions/nosuch"},
        {R"({"collisions": {"unitA": "ground"}})", "/physics/collisions/unitA"},
        {R"({"collisions": {"unitA": [3]}})", "/physics/collisions/unitA/0"},
        {R"({"collisions": []})", "/physics/collisions"},
    };
    for (const Case& c : cases) {
        try {
            CollisionMatrix::fromJson(nlohmann::json::parse(c.json), "f.json");
            ADD_FAILURE() << c.json;
        } catch (const DataError& e) {
            EXPECT_EQ(e.pointer(), c.pointer) << c.json;
            EXPECT_EQ(e.file(), "f.json");
        }
    }
    EXPECT_THROW(CollisionMatrix::gravityFromJson(nlohmann::json::parse(R"({"gravity": [1]})"), "f.json"),
                 DataError);
}

#ifdef TV_ASSETS_DIR_FOR_TESTS
// The game's own table, by the rules the battle relies on.
TEST(ProjectCollisionMatrix, GameLayersMeetAsTheBattleNeeds) {
    std::ifstream in(std::string(TV_ASSETS_DIR_FOR_TESTS) + "/ProjectSettings.json");
    ASSERT_TRUE(in.good());
    const auto j = nlohmann::json::parse(in);
    ProjectSettings::load(j, "ProjectSettings.json");
    const auto m = CollisionMatrix::fromJson(ProjectSettings::section("physics"), "ProjectSettings.json");
    EXPECT_EQ(CollisionMatrix::gravityFromJson(ProjectSettings::section("physics"), "ProjectSettings.json"),
              Vec2(0, -9.81f));
    struct Case {
        const char *a, *b;
        bool meet;
    };
    const Case cases[] = {
        {"soldierleft", "ground", true},
        {"carright", "ground", true},
        {"soldierleft", "soldierleft", false},
        {"soldierleft", "carleft", false},
        {"soldierleft", "soldierright", false},
        {"carleft", "carright", false},
        {"soldierleft", "Default", true},
        {"carright", "Default", true},
        {"bulletleft", "soldierright", true},
        {"bulletleft", "carright", true},
        {"bulletleft", "soldierleft", false},
        {"bulletright", "carright", false},
        {"bulletleft", "ground", false},
        {"bulletleft", "Default", false},
        {"bulletleft", "bulletright", false},
        {"bombleft", "ground", true},
        {"bombleft", "carright", true},
        {"bombright", "soldierleft", true},
        {"bombleft", "soldierleft", false},
        {"bombleft", "bombleft", true},
        {"bombleft", "bombright", true},
        {"baseblockleft", "soldierright", true},
        {"baseblockleft", "carright", true},
        {"baseblockleft", "soldierleft", false},
        {"baseblockright", "carleft", true},
        {"baseblockright", "bulletleft", false},
        {"ragdoll", "ground", true},
        {"ragdoll", "Default", false},
        {"ragdoll", "bulletleft", false},
        {"ragdoll", "ragdoll", false},
    };
    for (const Case& c : cases) {
        const int a = ProjectSettings::layerIndex(c.a), b = ProjectSettings::layerIndex(c.b);
        ASSERT_GE(a, 0) << c.a;
        ASSERT_GE(b, 0) << c.b;
        EXPECT_EQ(m.collides(a, b), c.meet) << c.a << " / " << c.b;
    }
    ProjectSettings::reset();
}
#endif

}  // namespace
}  // namespace tv
