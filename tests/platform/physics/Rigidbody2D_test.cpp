/*
 * Checks how a rigidbody turns forces, impulses, set velocities, body types and data fields into
 * motion. Many cases take a body from floating(), which has no gravity, so its speed comes from
 * the test's own push and can be worked out by hand. A body joins the simulation in a step, not
 * when its component is added, so several cases set it up before the first step and check that
 * nothing is lost.
 */
#include "platform/physics/Rigidbody2D.h"

#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsTestWorld.h"

#include <cmath>

namespace tv::test {
namespace {

class Rigidbody2DTest : public PhysicsTest {
protected:
    // Makes a half-unit square on a layer that is not paired with itself, so several floating
    // bodies can share a test without knocking into each other.
    Rigidbody2D& floating(const std::string& name, Vec2 at, float mass = 1) {
        auto& rb = *box(name, at, "soldierleft", {0.5f, 0.5f}, mass).GetComponent<Rigidbody2D>();
        rb.setGravityScale(0);
        return rb;
    }
};

TEST_F(Rigidbody2DTest, ForceIsAppliedOverOneStepOnly) {
    struct Case {
        float mass;
        bool beforeFirstStep;
    };
    // Covers a force given before the body's first step and one given to a body that has already
    // been stepped.
    for (const Case c : {Case{1, true}, Case{2, false}, Case{0.5f, true}}) {
        Rigidbody2D& shell = floating("shell", {0, 0}, c.mass);
        if (!c.beforeFirstStep) steps(1);
        shell.AddForce({1700, 0});  // the tank's single push
        steps(1);
        // A force acts for one step of 0.02, so the speed is force * 0.02 / mass: 34 for mass 1,
        // 17 for mass 2 and 68 for mass 0.5.
        const float expected = 1700 * 0.02f / c.mass;
        EXPECT_NEAR(shell.velocity().x, expected, expected * 1e-4f) << c.mass;
        // Were the force kept, mass 1 would reach 6 * 34 = 204 after these steps.
        steps(5);
        EXPECT_NEAR(shell.velocity().x, expected, expected * 1e-4f) << "pushed once only";
        world->Destroy(&shell.gameObject());
        steps(1);
    }
}

TEST_F(Rigidbody2DTest, ImpulseChangesVelocityAtOnce) {
    Rigidbody2D& a = floating("a", {0, 0}, 4);
    a.AddForce({8, -4}, ForceMode2D::Impulse);  // before the body exists
    steps(1);
    // An impulse is divided by the mass but not multiplied by the step time: 8 / 4 = 2 and -4 / 4
    // = -1.
    EXPECT_NEAR(a.velocity().x, 2, 1e-5f);
    EXPECT_NEAR(a.velocity().y, -1, 1e-5f);
    a.AddForce({-8, 0}, ForceMode2D::Impulse);
    EXPECT_NEAR(a.velocity().x, 0, 1e-5f);  // no step needed
}

TEST_F(Rigidbody2DTest, ImpulsePushesBodiesAwayFromAnExplosion) {
    // The projectiles' push: from one unit below the projectile, fading to nothing at the radius.
    const Vec2 projectile{0, 1};
    const float radius = 4, force = 6;
    const Vec2 origin = projectile - Vec2(0, 1);
    struct Case {
        Vec2 at;
        bool pushed;
    };
    // The search circle is centred on the projectile at (0, 1), but the push is measured from the
    // origin at (0, 0). The body at (0, 0) is therefore found by the search yet gets no push,
    // having no direction from the origin, while the one at (4.5, 0) lies outside the circle.
    const Case cases[] = {
        {{2, 0}, true}, {{-1, 1.5f}, true}, {{0, 3}, true}, {{0, 0}, false}, {{4.5f, 0}, false}};
    std::vector<Rigidbody2D*> bodies;
    for (size_t i = 0; i < std::size(cases); ++i)
        bodies.push_back(&floating("b" + std::to_string(i), cases[i].at, 2));
    // The bodies have to be in the simulation before the overlap query can find their colliders.
    steps(1);
    for (Collider2D* c : Physics2D::OverlapCircleAll(projectile, radius)) {
        Rigidbody2D* rb = c->attachedRigidbody();
        ASSERT_NE(rb, nullptr);
        const Vec2 v = rb->position() - origin;
        const float d = glm::length(v);
        const float falloff = 1 - std::min(d / radius, 1.0f);
        // Guards the division: a body right at the origin has d = 0, and v / d would not be a
        // number.
        const Vec2 dir = d <= 0.00001f ? Vec2(0) : v / d;
        rb->AddForce(falloff * dir * force, ForceMode2D::Impulse);
    }
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Vec2 v = bodies[i]->velocity();
        if (!cases[i].pushed) {
            EXPECT_EQ(v, Vec2(0)) << i;
            continue;
        }
        const Vec2 away = cases[i].at - origin;
        EXPECT_GT(glm::dot(v, away), 0) << i;
        // The cross product is 0 when the two vectors lie on one line; the dot product above rules
        // out the opposite direction.
        EXPECT_NEAR(v.x * away.y - v.y * away.x, 0, 1e-5f) << i;  // straight away from the origin
        // For the body at (2, 0) the falloff is 1 - 2 / 4 = 0.5, the impulse 3, and the speed 3 /
        // 2 = 1.5.
        const float expected = (1 - glm::length(away) / radius) * force / 2;
        EXPECT_NEAR(glm::length(v), expected, 1e-4f) << i;
    }
}

TEST_F(Rigidbody2DTest, VelocitySetBeforeTheFirstStepIsKept) {
    Rigidbody2D& a = floating("a", {0, 0});
    a.setVelocity({3, 0});
    a.setAngularVelocity(45);
    EXPECT_EQ(a.velocity(), Vec2(3, 0));
    // One second at speed 3 should cover 3 units.
    steps(50);
    EXPECT_NEAR(a.position().x, 3, 1e-3f);
    EXPECT_NEAR(a.angularVelocity(), 45, 3);  // a little angular drag
}

TEST_F(Rigidbody2DTest, FrozenRotationKeepsABodyFromTipping) {
    ground();
    for (bool freeze : {false, true}) {
        GameObject& crate =
            box(freeze ? "frozen" : "free", {freeze ? 5.0f : -5.0f, 2}, "soldierleft", {2, 0.5f});
        crate.transform().setEulerAngles({0, 0, 30});
        crate.GetComponent<Rigidbody2D>()->setFreezeRotation(freeze);
    }
    steps(200);
    EXPECT_NEAR(world->Find("frozen")->GetComponent<Rigidbody2D>()->rotation(), 30, 1e-3f);
    // Folds the angle to a half turn, as the box lies equally flat either way up. 359.6 becomes
    // 179.6 and passes, while 90, standing on its end, fails.
    const float free =
        std::fmod(std::abs(world->Find("free")->GetComponent<Rigidbody2D>()->rotation()), 180.0f);
    EXPECT_TRUE(free < 1 || free > 179) << free;  // fell flat
}

TEST_F(Rigidbody2DTest, KinematicBodyIgnoresGravityAndMovesWhereItIsSent) {
    Rigidbody2D& lift = *box("lift", {0, 0}, "soldierleft").GetComponent<Rigidbody2D>();
    lift.setBodyType(RigidbodyType2D::Kinematic);
    steps(20);
    // Exact equality is meant: a kinematic body must not drift at all under gravity.
    EXPECT_EQ(lift.position(), Vec2(0, 0));
    lift.MovePosition({1, 0.5f});
    steps(1);
    EXPECT_NEAR(lift.position().x, 1, 1e-5f);
    EXPECT_NEAR(lift.position().y, 0.5f, 1e-5f);
    EXPECT_EQ(lift.velocity(), Vec2(0));  // the move lasts one step
    steps(5);
    EXPECT_NEAR(lift.gameObject().transform().position().x, 1, 1e-5f);
}

TEST_F(Rigidbody2DTest, StaticBodyStaysAndMassIsAsSetOrComputed) {
    Rigidbody2D& anchor = *box("anchor", {0, 0}).GetComponent<Rigidbody2D>();
    anchor.setBodyType(RigidbodyType2D::Static);
    anchor.AddForce({100, 0}, ForceMode2D::Impulse);
    steps(10);
    EXPECT_EQ(anchor.position(), Vec2(0, 0));

    Rigidbody2D& heavy = floating("heavy", {5, 0}, 7);
    EXPECT_FLOAT_EQ(heavy.mass(), 7);
    // The mass of 1 that box() sets is replaced by area times density: 2 * 1 * 3 = 6.
    GameObject& dense = box("dense", {10, 0}, "soldierleft", {2, 1});
    auto* rb = dense.GetComponent<Rigidbody2D>();
    dense.GetComponent<BoxCollider2D>()->setDensity(3);
    rb->setUseAutoMass(true);
    steps(1);
    EXPECT_NEAR(rb->mass(), 6, 1e-4f);
}

TEST_F(Rigidbody2DTest, FieldsReadFromData) {
    // The fields read here refer to no other objects, so both lookups can return null.
    struct NoFile final : LoadContext {
        GameObject* findInFile(std::string_view) override { return nullptr; }
        GameObject* prefab(std::string_view) override { return nullptr; }
    } ctx;
    GameObject& go = object("unit", {0, 0});
    auto& rb = go.AddComponent<Rigidbody2D>();
    const TypeInfo& type = Rigidbody2D::staticType();
    type.findField("bodyType")->read(rb, "Kinematic", ctx);
    EXPECT_EQ(rb.bodyType(), RigidbodyType2D::Kinematic);
    // The body type can be given by name or by number, and 2 stands for Static; an unknown name is
    // refused with ValueError.
    type.findField("bodyType")->read(rb, 2, ctx);
    EXPECT_EQ(rb.bodyType(), RigidbodyType2D::Static);
    EXPECT_THROW(type.findField("bodyType")->read(rb, "floating", ctx), ValueError);
    type.findField("gravityScale")->read(rb, 0.25, ctx);
    EXPECT_FLOAT_EQ(rb.gravityScale(), 0.25f);
    type.findField("velocity")->read(rb, nlohmann::json::array({1, 2}), ctx);
    EXPECT_EQ(rb.velocity(), Vec2(1, 2));
    EXPECT_NE(BoxCollider2D::staticType().findField("isTrigger"), nullptr);  // inherited from Collider2D
}

}  // namespace
}  // namespace tv::test
