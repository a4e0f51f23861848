#include "platform/physics/Physics2D.h"

#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/PhysicsTestWorld.h"
#include "platform/physics/PolygonCollider2D.h"

namespace tv::test {
namespace {

using Physics2DTest = PhysicsTest;

std::vector<std::string> names(const std::vector<Collider2D*>& found) {
    std::vector<std::string> out;
    for (const Collider2D* c : found) out.push_back(c->gameObject().name());
    return out;
}

TEST_F(Physics2DTest, CircleQueryReturnsExactlyTheCollidersInside) {
    struct Case {
        const char* name;
        Vec2 at;
        float radius;  // a circle of this radius; 0: a unit box
        const char* layer;
        bool inside;  // within the query circle of radius 2 about the origin
    };
    const Case cases[] = {
        {"centre box", {0, 0}, 0, "Default", true},
        {"circle reaching in", {2.4f, 0}, 0.5f, "Default", true},
        {"circle just out", {2.6f, 0}, 0.5f, "Default", false},
        {"box reaching in", {0, 2.4f}, 0, "soldierleft", true},
        {"box just out", {0, -2.6f}, 0, "soldierleft", false},
        {"diagonal out", {1.9f, 1.9f}, 0.3f, "carright", false},  // 2.69 away, reaches 2.39
        {"diagonal in", {1.5f, 1.5f}, 0.3f, "carright", true},    // 2.12 away, reaches 1.82
        {"body", {-1, 0}, 0.2f, "carright", true},
    };
    for (const Case& c : cases) {
        GameObject& go = object(c.name, c.at, c.layer);
        if (std::string(c.name) == "body") go.AddComponent<Rigidbody2D>().setGravityScale(0);
        if (c.radius > 0) {
            go.AddComponent<CircleCollider2D>().setRadius(c.radius);
        } else {
            go.AddComponent<BoxCollider2D>().setIsTrigger(true);  // triggers are found too
        }
    }
    GameObject& line = object("edge across", {0, 0});
    line.AddComponent<EdgeCollider2D>().setPoints({{-5, 1.5f}, {5, 1.5f}});
    GameObject& cup = object("concave", {-2.2f, -2.2f});  // several pieces, found once
    cup.AddComponent<PolygonCollider2D>().setPoints({{0, 0}, {1, 0}, {1, 1}, {0.5f, 0.3f}, {0, 1}});

    std::vector<std::string> expected;
    for (const Case& c : cases) {
        if (c.inside) expected.push_back(c.name);
    }
    expected.push_back("edge across");
    expected.push_back("concave");
    EXPECT_EQ(names(Physics2D::OverlapCircleAll({0, 0}, 2)), expected);  // in the order they were enabled

    EXPECT_EQ(names(Physics2D::OverlapCircleAll({0, 0}, 2, Physics2D::GetMask({"carright"}))),
              (std::vector<std::string>{"diagonal in", "body"}));
    EXPECT_EQ(
        names(Physics2D::OverlapCircleAll({0, 0}, 2, Physics2D::GetMask({"soldierleft", "nosuchlayer"}))),
        (std::vector<std::string>{"box reaching in"}));
    EXPECT_TRUE(Physics2D::OverlapCircleAll({50, 50}, 2).empty());
}

TEST_F(Physics2DTest, QueryLeavesOutDestroyedAndDisabledColliders) {
    GameObject& a = object("a", {0, 0});
    a.AddComponent<CircleCollider2D>();
    GameObject& b = object("b", {0.5f, 0});
    b.AddComponent<CircleCollider2D>();
    GameObject& c = object("c", {-0.5f, 0});
    auto& cc = c.AddComponent<CircleCollider2D>();
    EXPECT_EQ(Physics2D::OverlapCircleAll({0, 0}, 1).size(), 3u);  // found before any step
    world->Destroy(&b);
    cc.setEnabled(false);
    EXPECT_EQ(names(Physics2D::OverlapCircleAll({0, 0}, 1)), (std::vector<std::string>{"a"}));
}

TEST_F(Physics2DTest, QuerySeesBodiesWhereTheLastStepLeftThem) {
    GameObject& crate = box("crate", {0, 10});
    crate.GetComponent<Rigidbody2D>()->setVelocity({0, -100});
    crate.GetComponent<Rigidbody2D>()->setGravityScale(0);
    steps(5);  // down by 10
    EXPECT_EQ(names(Physics2D::OverlapCircleAll({0, 0}, 0.2f)), (std::vector<std::string>{"crate"}));
    EXPECT_TRUE(Physics2D::OverlapCircleAll({0, 10}, 0.2f).empty());
}

TEST_F(Physics2DTest, GravityAndLayerCollisionsCanBeReadAndChanged) {
    EXPECT_EQ(Physics2D::gravity(), Vec2(0, -9.81f));
    Physics2D::setGravity({0, -20});
    EXPECT_EQ(physics->gravity(), Vec2(0, -20));
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(layer("soldierleft"), layer("ground")));
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(layer("soldierleft"), layer("soldierleft")));

    ground();
    GameObject& crate = box("crate", {0, 2});
    Physics2D::IgnoreLayerCollision(layer("soldierleft"), layer("ground"));
    steps(50);
    EXPECT_LT(crate.transform().position().y, -2);
}

}  // namespace
}  // namespace tv::test
