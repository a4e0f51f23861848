#include "platform/physics/PhysicsSystem.h"

#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsTestWorld.h"
#include "platform/physics/PolygonCollider2D.h"

#include <box2d/box2d.h>

#include <cmath>

namespace tv::test {
namespace {

using PhysicsSystemTest = PhysicsTest;

// Box2D's profile timers are ours and read no clock: a step's profile stays zero (with the
// library's own, a step of these bodies reads some 0.05 ms).
TEST(Box2DTimerTest, StepsReadNoClockForTheirProfile) {
    b2World world({0, -10});
    b2BodyDef def;
    def.type = b2_dynamicBody;
    b2PolygonShape shape;
    shape.SetAsBox(0.5f, 0.5f);
    for (int i = 0; i < 200; ++i) {
        def.position = {float(i) * 2, 0};
        world.CreateBody(&def)->CreateFixture(&shape, 1);
    }
    for (int i = 0; i < 20; ++i) world.Step(0.02f, 8, 3);
    const b2Profile& p = world.GetProfile();
    EXPECT_EQ(p.step, 0);
    EXPECT_EQ(p.solve, 0);
    EXPECT_LT(world.GetBodyList()->GetPosition().y, -0.1f) << "the bodies fell all the same";
}

TEST_F(PhysicsSystemTest, BodyFallingOntoGroundComesToRest) {
    ground();
    GameObject& crate = box("crate", {0, 5});
    auto* rb = crate.GetComponent<Rigidbody2D>();
    steps(150);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);  // half its height above the ground's top
    EXPECT_NEAR(rb->velocity().y, 0, 1e-3f);
    EXPECT_NEAR(crate.transform().position().x, 0, 1e-4f);
    steps(100);
    EXPECT_FALSE(rb->IsAwake());  // resting bodies sleep
}

TEST_F(PhysicsSystemTest, BodyFallsByGravityBeforeLanding) {
    GameObject& crate = box("crate", {0, 100});
    steps(50);  // one second of free fall
    const float y = crate.transform().position().y;
    EXPECT_NEAR(y, 100 - 0.5f * 9.81f, 0.15f);
    EXPECT_NEAR(crate.GetComponent<Rigidbody2D>()->velocity().y, -9.81f, 1e-3f);
}

TEST_F(PhysicsSystemTest, DepthAndMirrorSurviveTheBodyMovingTheTransform) {
    GameObject& crate = box("crate", {0, 10});
    crate.transform().setPosition({0, 10, 1.75f});
    crate.transform().setEulerAngles({0, 180, 0});  // turned round, as the enemy's soldiers are
    crate.GetComponent<Rigidbody2D>()->setAngularVelocity(90);
    steps(10);
    EXPECT_FLOAT_EQ(crate.transform().position().z, 1.75f);
    // Still facing -x, turned about z by the body's angle.
    const float turned = glm::radians(crate.GetComponent<Rigidbody2D>()->rotation());
    EXPECT_NEAR(turned, glm::radians(18.0f), 0.01f);
    const Vec3 right = crate.transform().right();
    EXPECT_NEAR(right.x, -std::cos(turned), 1e-4f);
    EXPECT_NEAR(right.y, -std::sin(turned), 1e-4f);
    EXPECT_NEAR(crate.transform().eulerAngles().y, 180, 0.01f);
}

TEST_F(PhysicsSystemTest, MovingTheTransformFromCodeMovesTheBody) {
    GameObject& crate = box("crate", {0, 10});
    auto* rb = crate.GetComponent<Rigidbody2D>();
    rb->setGravityScale(0);
    steps(1);
    crate.transform().setPosition({7, 3, 0});
    steps(1);
    EXPECT_NEAR(rb->position().x, 7, 1e-5f);
    EXPECT_NEAR(rb->position().y, 3, 1e-5f);
    // A turn about z set in code turns the body.
    crate.transform().setEulerAngles({0, 0, 30});
    steps(1);
    EXPECT_NEAR(rb->rotation(), 30, 1e-3f);
}

TEST_F(PhysicsSystemTest, BodyOnAChildObjectFollowsAMovedParent) {
    GameObject& parent = object("team", {0, 0});
    GameObject& crate = box("crate", {0, 0});
    crate.setParent(&parent);
    crate.transform().setLocalPosition({2, 0, 0});
    auto* rb = crate.GetComponent<Rigidbody2D>();
    rb->setGravityScale(0);
    steps(1);
    parent.transform().setPosition({10, 5, 0});  // moves the child's world position with it
    steps(1);
    EXPECT_NEAR(rb->position().x, 12, 1e-4f);
    EXPECT_NEAR(rb->position().y, 5, 1e-4f);
    rb->setVelocity({1, 0});
    steps(50);
    EXPECT_NEAR(crate.transform().position().x, 13, 1e-3f);  // written back through the parent
    EXPECT_NEAR(crate.transform().localPosition().x, 3, 1e-3f);
}

TEST_F(PhysicsSystemTest, ColliderOnAChildBelongsToTheBodyAbove) {
    ground();
    GameObject& root = object("unit", {0, 3}, "soldierleft");
    auto& rb = root.AddComponent<Rigidbody2D>();
    GameObject& part = world->CreateGameObject("part", &root);
    part.setLayer("soldierleft");
    part.transform().setLocalPosition({0, -1, 0});
    auto& box = part.AddComponent<BoxCollider2D>();
    steps(1);
    EXPECT_EQ(box.attachedRigidbody(), &rb);
    steps(150);
    // The child's box rests on the ground and carries the root one unit above it.
    EXPECT_NEAR(root.transform().position().y, 1.5f, 0.02f);
    EXPECT_NEAR(part.transform().position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsSystemTest, ColliderWithoutBodyIsStaticAndFollowsItsObject) {
    GameObject& wall = object("wall", {5, 0});
    auto& c = wall.AddComponent<BoxCollider2D>();
    steps(1);
    EXPECT_EQ(c.attachedRigidbody(), nullptr);
    ASSERT_EQ(Physics2D::OverlapCircleAll({5, 0}, 0.1f).size(), 1u);
    wall.transform().setPosition({20, 0, 0});
    steps(1);
    EXPECT_TRUE(Physics2D::OverlapCircleAll({5, 0}, 0.1f).empty());
    EXPECT_EQ(Physics2D::OverlapCircleAll({20, 0}, 0.1f).size(), 1u);
}

TEST_F(PhysicsSystemTest, LayersTheMatrixKeepsApartPassThrough) {
    ground();
    GameObject& ghost = box("ghost", {0, 3}, "bulletleft");  // bullets do not meet the ground
    GameObject& crate = box("crate", {3, 3}, "soldierleft");
    steps(60);
    EXPECT_LT(ghost.transform().position().y, -2);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsSystemTest, LayerChangeAtRunTimeTakesEffectAtOnce) {
    ground();
    GameObject& wreck = box("wreck", {0, 3}, "bulletleft");
    GameObject& part = world->CreateGameObject("part", &wreck);
    part.setLayer("bulletleft");
    part.transform().setLocalPosition({1.5f, 0, 0});
    part.AddComponent<BoxCollider2D>();
    steps(20);  // falling, meeting nothing
    ASSERT_GT(wreck.transform().position().y, 0.6f);
    Physics2D::SetLayerRecursively(wreck, layer("ragdoll"));
    EXPECT_EQ(part.layer(), layer("ragdoll"));
    steps(120);
    EXPECT_NEAR(wreck.transform().position().y, 0.5f, 0.05f);
    // And back: it falls through again from the next step.
    Physics2D::SetLayerRecursively(wreck, layer("bulletleft"));
    steps(60);
    EXPECT_LT(wreck.transform().position().y, -2);
}

TEST_F(PhysicsSystemTest, SetLayerRecursivelyCanLeaveInactiveChildren) {
    GameObject& root = object("unit", {0, 0});
    GameObject& hidden = world->CreateGameObject("hidden", &root);
    hidden.SetActive(false);
    Physics2D::SetLayerRecursively(root, layer("carleft"), false);
    EXPECT_EQ(root.layer(), layer("carleft"));
    EXPECT_EQ(hidden.layer(), 0);
    Physics2D::SetLayerRecursively(root, layer("carright"));
    EXPECT_EQ(hidden.layer(), layer("carright"));
}

TEST_F(PhysicsSystemTest, MirroringByNegativeScaleMirrorsColliders) {
    GameObject& unit = object("unit", {10, 0});
    auto& c = unit.AddComponent<BoxCollider2D>();
    c.setSize({2, 1});
    c.setOffset({3, 0});  // the box spans x 12..14 unmirrored
    steps(1);
    EXPECT_EQ(Physics2D::OverlapCircleAll({13, 0}, 0.1f).size(), 1u);
    EXPECT_NEAR(c.bounds().center.x, 13, 1e-5f);
    unit.transform().setLocalScale({-1, 1, 1});
    steps(1);
    EXPECT_TRUE(Physics2D::OverlapCircleAll({13, 0}, 0.1f).empty());
    EXPECT_EQ(Physics2D::OverlapCircleAll({7, 0}, 0.1f).size(), 1u);
    EXPECT_NEAR(c.bounds().center.x, 7, 1e-5f);
    EXPECT_NEAR(c.bounds().size.x, 2, 1e-5f);
}

TEST_F(PhysicsSystemTest, HalfTurnAboutYMirrorsADynamicBodysColliders) {
    GameObject& unit = box("unit", {0, 10});
    unit.GetComponent<Rigidbody2D>()->setGravityScale(0);
    auto* c = unit.GetComponent<BoxCollider2D>();
    c->setOffset({3, 0});
    steps(1);
    ASSERT_EQ(Physics2D::OverlapCircleAll({3, 10}, 0.1f).size(), 1u);
    unit.transform().setEulerAngles({0, 180, 0});
    steps(1);
    EXPECT_TRUE(Physics2D::OverlapCircleAll({3, 10}, 0.1f).empty());
    EXPECT_EQ(Physics2D::OverlapCircleAll({-3, 10}, 0.1f).size(), 1u);
}

TEST_F(PhysicsSystemTest, BoundsGiveTheWorldBoxOfEachShape) {
    GameObject& a = object("a", {1, 2});
    a.transform().setLocalScale({2, 1, 1});
    auto& box = a.AddComponent<BoxCollider2D>();
    box.setSize({1.5f, 1});
    EXPECT_NEAR(box.bounds().size.x, 3, 1e-5f);  // the width the bases step back by
    EXPECT_NEAR(box.bounds().size.y, 1, 1e-5f);
    EXPECT_NEAR(box.bounds().center.x, 1, 1e-5f);

    GameObject& b = object("b", {0, 0});
    b.transform().setEulerAngles({0, 0, 45});
    auto& square = b.AddComponent<BoxCollider2D>();
    EXPECT_NEAR(square.bounds().size.x, std::sqrt(2.0f), 1e-4f);

    GameObject& c = object("c", {0, 0});
    auto& circle = c.AddComponent<CircleCollider2D>();
    circle.setRadius(0.5f);
    c.transform().setLocalScale({1, 3, 1});
    EXPECT_NEAR(circle.bounds().size.x, 3, 1e-5f);  // circles take the larger scale

    GameObject& d = object("d", {0, 0});
    auto& line = d.AddComponent<EdgeCollider2D>();
    line.setPoints({{-1, 0}, {2, 1}, {4, -1}});
    EXPECT_NEAR(line.bounds().min().x, -1, 1e-5f);
    EXPECT_NEAR(line.bounds().max().x, 4, 1e-5f);
    EXPECT_NEAR(line.bounds().size.y, 2, 1e-5f);
}

TEST_F(PhysicsSystemTest, EdgeChainIsGroundFromBothSides) {
    GameObject& line = object("line", {0, 0}, "ground");
    line.AddComponent<EdgeCollider2D>().setPoints({{-10, 0}, {0, 0}, {10, 0}});
    GameObject& above = box("above", {-3, 2});
    GameObject& below = box("below", {3, -2});
    below.GetComponent<Rigidbody2D>()->setGravityScale(-1);  // falls upwards
    steps(150);
    EXPECT_NEAR(above.transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(below.transform().position().y, -0.5f, 0.05f);
}

TEST_F(PhysicsSystemTest, ConcavePolygonHoldsABodyInItsNotch) {
    // A U-shaped static cup; a small box dropped into it rests on the inner floor.
    GameObject& cup = object("cup", {0, 0}, "ground");
    cup.AddComponent<PolygonCollider2D>().setPoints(
        {{-3, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {-2, 1}, {-2, 3}, {-3, 3}});
    GameObject& crate = box("crate", {0, 4}, "soldierleft", {0.5f, 0.5f});
    steps(150);
    EXPECT_NEAR(crate.transform().position().y, 1.25f, 0.05f);
}

TEST_F(PhysicsSystemTest, ComponentsDoNothingWithoutPhysics) {
    World plain;  // no physics system: the current world now
    GameObject& go = plain.CreateGameObject("crate");
    go.transform().setPosition({0, 5, 0});
    auto& rb = go.AddComponent<Rigidbody2D>();
    auto& c = go.AddComponent<BoxCollider2D>();
    rb.AddForce({100, 0}, ForceMode2D::Impulse);
    for (int i = 0; i < 10; ++i) plain.step(0.02f);
    EXPECT_EQ(go.transform().position(), Vec3(0, 5, 0));
    EXPECT_EQ(c.attachedRigidbody(), nullptr);
    EXPECT_TRUE(Physics2D::OverlapCircleAll({0, 5}, 10).empty());
    EXPECT_EQ(Physics2D::gravity(), Vec2(0, -9.81f));
    EXPECT_NEAR(c.bounds().center.y, 5, 1e-6f);  // bounds need no simulation
}

TEST_F(PhysicsSystemTest, InstallTakesInComponentsEnabledBefore) {
    World later;
    GameObject& go = later.CreateGameObject("crate");
    go.transform().setPosition({0, 5, 0});
    go.AddComponent<Rigidbody2D>();
    go.AddComponent<BoxCollider2D>();
    PhysicsSystem& s = PhysicsSystem::install(later);
    EXPECT_EQ(&PhysicsSystem::install(later), &s);  // once per world
    for (int i = 0; i < 10; ++i) later.step(0.02f);
    EXPECT_LT(go.transform().position().y, 5);
    EXPECT_EQ(s.bodyCount(), 1u);
}

TEST_F(PhysicsSystemTest, DestroyedAndDeactivatedObjectsLeaveTheSimulation) {
    ground();
    GameObject& a = box("a", {0, 3});
    GameObject& b = box("b", {3, 3});
    steps(1);
    EXPECT_EQ(physics->bodyCount(), 3u);  // the ground's static body and two bodies
    world->Destroy(&a);
    b.SetActive(false);
    steps(1);
    EXPECT_EQ(physics->bodyCount(), 1u);
    const float y = b.transform().position().y;
    steps(10);
    EXPECT_EQ(b.transform().position().y, y);
    b.SetActive(true);
    steps(10);
    EXPECT_LT(b.transform().position().y, y);
}

// Same inputs, same positions: a heap of boxes and circles run twice.
std::vector<Vec3> runHeap() {
    World w;
    PhysicsSystem::install(w);
    GameObject& g = w.CreateGameObject("ground");
    g.setLayer("ground");
    g.transform().setPosition({0, -0.5f, 0});
    g.AddComponent<BoxCollider2D>().setSize({40, 1});
    std::vector<GameObject*> bodies;
    for (int i = 0; i < 60; ++i) {
        GameObject& go = w.CreateGameObject("b" + std::to_string(i));
        go.setLayer("soldierleft");
        go.transform().setPosition(
            {float(i % 7) * 0.9f - 3 + 0.07f * float(i % 3), 1 + float(i / 7) * 1.1f, 0});
        go.transform().setEulerAngles({0, 0, float(i * 13 % 90)});
        auto& rb = go.AddComponent<Rigidbody2D>();
        rb.setMass(1 + float(i % 4));
        if (i % 2) {
            go.AddComponent<CircleCollider2D>().setRadius(0.45f);
        } else {
            go.AddComponent<BoxCollider2D>().setSize({0.8f, 0.6f});
        }
        bodies.push_back(&go);
    }
    for (int i = 0; i < 200; ++i) w.step(0.02f);
    std::vector<Vec3> out;
    for (GameObject* go : bodies) out.push_back(go->transform().position());
    return out;
}

TEST_F(PhysicsSystemTest, SameInputsGiveTheSamePositions) {
    const auto first = runHeap();
    const auto second = runHeap();
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << "body " << i;
    // The heap did settle on the ground rather than stay where it started.
    EXPECT_LT(first.back().y, 1 + 8 * 1.1f - 1);
}

}  // namespace
}  // namespace tv::test
