/*
 * Checks wheel joints by building a whole car and watching where it drives, whether its wheels
 * stay under it, and when its joints connect. car() puts both joints on the body, the rear one
 * first, and gives each wheel a rigidbody of its own. Joints connect during a step, not when they
 * are added, so the tests step before they look at the connection or the anchor found for it. The
 * sign of the motor speed sets the driving direction, and speed 0 with the motor left on works as
 * a brake.
 */
#include "platform/physics/WheelJoint2D.h"

#include "platform/physics/PhysicsTestWorld.h"

namespace tv::test {
namespace {

class WheelJoint2DTest : public PhysicsTest {
protected:
    // A car as the vehicle assets build one: a body with two wheel children, each on a
    // motorised wheel joint of the body. A right car is mirrored by its x scale.
    GameObject& car(const std::string& name, float x, float scaleX, float motorSpeed) {
        // At 0.9 the wheel centres are at 0.9 - 0.5 = 0.4, which equals their radius, so the
        // wheels start just touching ground whose top is at 0.
        GameObject& root = object(name, {x, 0.9f}, scaleX > 0 ? "carleft" : "carright");
        root.transform().setLocalScale({scaleX, 1, 1});
        root.AddComponent<Rigidbody2D>().setMass(5);
        root.AddComponent<BoxCollider2D>().setSize({3, 0.6f});
        // Rear before front: the order in which the joints are added makes index 1 of
        // GetComponents the front one.
        for (float ax : {-1.0f, 1.0f}) {
            GameObject& wheel = world->CreateGameObject(ax < 0 ? "rear" : "front", &root);
            // The wheels overlap the body's box. They share its layer, which is not paired with
            // itself in the collision table, so the two do not push each other apart.
            wheel.setLayer(root.layer());
            wheel.transform().setLocalPosition({ax, -0.5f, 0});
            wheel.AddComponent<Rigidbody2D>();
            auto& c = wheel.AddComponent<CircleCollider2D>();
            c.setRadius(0.4f);
            // The wheels drive the car through their grip on the ground.
            c.setFriction(1);
            auto& j = root.AddComponent<WheelJoint2D>();
            j.setConnectedBody(wheel.GetComponent<Rigidbody2D>());
            // The same local point as the wheel's position, so the joint starts without any offset
            // to pull in.
            j.setAnchor({ax, -0.5f});
            j.setUseMotor(true);
            j.setMotor({motorSpeed, 1000});
        }
        return root;
    }
};

TEST_F(WheelJoint2DTest, MotorSpeedSignDrivesLeftAndMirroredCarsTowardsTheirEnemy) {
    struct Case {
        float scaleX, motorSpeed, direction;
    };
    const Case cases[] = {
        {1, -850, +1},   // a left car drives its wheels at -motorSpeed and advances towards +x
        {-1, 850, -1},   // a right car is mirrored and its motorSpeed negated: towards -x
        {1, 850, -1},    // reversing
        {-1, -850, +1},  // a right car going back home
    };
    ground();
    for (size_t i = 0; i < std::size(cases); ++i) {
        // The cars start at -60, -20, 20 and 60, well inside the slab, which reaches from -100 to
        // 100.
        const float start = float(i) * 40 - 60;
        GameObject& c = car("car" + std::to_string(i), start, cases[i].scaleX, cases[i].motorSpeed);
        steps(100);
        const float moved = c.transform().position().x - start;
        // Multiplying by the direction lets one check serve both ways: the car must cover more
        // than 3 units the right way in 2 seconds.
        EXPECT_GT(moved * cases[i].direction, 3) << "case " << i << " moved " << moved;
        EXPECT_NEAR(c.transform().position().y, 0.9f, 0.3f) << "on its wheels";
        for (GameObject* w : c.children())
            EXPECT_NEAR(w->transform().position().y, 0.4f, 0.1f) << "case " << i;
        world->Destroy(&c);
        steps(1);
    }
}

TEST_F(WheelJoint2DTest, MirroredCarKeepsItsWheelsUnderItsAxles) {
    ground();
    // The motor is on with a target speed of 0, which holds the car in place while it settles.
    GameObject& c = car("car", 0, -1, 0);
    steps(60);
    // Mirrored: the "front" wheel, authored at +1, sits at -1 and its axle followed it.
    EXPECT_NEAR(c.find("front")->transform().position().x, -1, 0.05f);
    EXPECT_NEAR(c.find("rear")->transform().position().x, 1, 0.05f);
    EXPECT_NEAR(c.transform().position().x, 0, 0.05f);
}

TEST_F(WheelJoint2DTest, TurningRoundWithNegatedAnchorsDrivesBack) {
    // What a vehicle does to go home: a half turn about y, the anchors' x negated, +motorSpeed.
    ground();
    GameObject& c = car("car", 0, 1, -850);
    steps(60);
    const float out = c.transform().position().x;
    // Without a clear drive out first, the check for driving back would prove little.
    ASSERT_GT(out, 2);
    c.transform().setEulerAngles({0, 180, 0});
    // The half turn reverses the body's x axis, so both anchors of each joint have their x negated
    // to match.
    for (WheelJoint2D* j : c.GetComponents<WheelJoint2D>()) {
        Vec2 a = j->anchor(), b = j->connectedAnchor();
        j->setAnchor({-a.x, a.y});
        j->setConnectedAnchor({-b.x, b.y});
        j->setMotorSpeed(850);
    }
    steps(150);
    EXPECT_LT(c.transform().position().x, out - 3);
    EXPECT_NEAR(c.transform().position().y, 0.9f, 0.3f);
    for (GameObject* w : c.children()) {
        EXPECT_NEAR(w->transform().position().y, 0.4f, 0.1f);
        // Takes the absolute distance, so it does not matter which wheel is on which side after
        // the turn.
        EXPECT_NEAR(std::abs(w->transform().position().x - c.transform().position().x), 1, 0.1f);
    }
}

TEST_F(WheelJoint2DTest, StoppingTheMotorKeepsTheTorqueAndBrakes) {
    ground();
    GameObject& c = car("car", 0, 1, -850);
    steps(60);
    for (WheelJoint2D* j : c.GetComponents<WheelJoint2D>()) {
        // Works on a copy, so the new speed takes effect through setMotor. The torque travels
        // along unchanged, which gives the stopped motor its strength to brake.
        JointMotor2D m = j->motor();
        EXPECT_FLOAT_EQ(m.motorSpeed, -850);
        m.motorSpeed = 0;
        j->setMotor(m);
        EXPECT_FLOAT_EQ(j->motor().maxMotorTorque, 1000);
    }
    steps(150);  // the suspension rocks as it stops
    const float x = c.transform().position().x;
    // Compares two readings a second apart, so slow creeping would show as well as plain driving.
    steps(50);
    EXPECT_NEAR(c.transform().position().x, x, 0.05f);
}

TEST_F(WheelJoint2DTest, ConnectedAnchorIsFoundFromTheWheelAndMotorTurnsItFreely) {
    GameObject& c = car("car", 0, 1, -90);
    // A static body stays put without any ground, so the wheels hang free and can reach the
    // motor's speed with nothing to roll on.
    c.GetComponent<Rigidbody2D>()->setBodyType(RigidbodyType2D::Static);  // lifted off the ground
    EXPECT_FALSE(c.GetComponent<WheelJoint2D>()->connected());
    steps(1);
    auto* j = c.GetComponent<WheelJoint2D>();
    EXPECT_TRUE(j->connected());
    // The body's anchor lies on the wheel's centre, which is (0, 0) in the wheel's own space.
    EXPECT_NEAR(j->connectedAnchor().x, 0, 1e-4f);  // the wheel's own centre
    EXPECT_NEAR(j->connectedAnchor().y, 0, 1e-4f);
    EXPECT_FALSE(j->autoConfigureConnectedAnchor());
    steps(30);
    EXPECT_NEAR(j->jointSpeed(), -90, 1);
    EXPECT_NEAR(c.find("rear")->GetComponent<Rigidbody2D>()->angularVelocity(), -90, 1);
}

TEST_F(WheelJoint2DTest, JointReconnectsWhenItsWheelComesBack) {
    GameObject& c = car("car", 0, 1, 0);
    steps(1);
    GameObject& wheel = *c.find("front");
    // Index 1 is the front wheel's joint, the second one car() adds.
    ASSERT_TRUE(c.GetComponents<WheelJoint2D>()[1]->connected());
    wheel.SetActive(false);
    // The joint is looked at after a step each time, once with the wheel switched off and once
    // with it back on.
    steps(1);
    EXPECT_FALSE(c.GetComponents<WheelJoint2D>()[1]->connected());
    wheel.SetActive(true);
    steps(1);
    EXPECT_TRUE(c.GetComponents<WheelJoint2D>()[1]->connected());
}

TEST_F(WheelJoint2DTest, FieldsReadFromData) {
    struct NoFile final : LoadContext {
        GameObject* findInFile(std::string_view) override { return nullptr; }
        GameObject* prefab(std::string_view) override { return nullptr; }
    } ctx;
    GameObject& go = object("car", {0, 0});
    auto& j = go.AddComponent<WheelJoint2D>();
    const TypeInfo& type = WheelJoint2D::staticType();
    type.findField("motor")->read(j, nlohmann::json::parse(R"({"motorSpeed": -850})"), ctx);
    EXPECT_FLOAT_EQ(j.motor().motorSpeed, -850);
    // A key left out of the object leaves that member at its default, here and for the
    // suspension's angle below.
    EXPECT_FLOAT_EQ(j.motor().maxMotorTorque, 10000);  // left out: the default
    type.findField("suspension")
        ->read(j, nlohmann::json::parse(R"({"frequency": 4, "dampingRatio": 0.5})"), ctx);
    EXPECT_FLOAT_EQ(j.suspension().frequency, 4);
    EXPECT_FLOAT_EQ(j.suspension().angle, 90);
    // An unknown key is an error, so a misspelt name in the data does not pass unnoticed.
    EXPECT_THROW(type.findField("motor")->read(j, nlohmann::json::parse(R"({"speed": 1})"), ctx), ValueError);
    type.findField("anchor")->read(j, nlohmann::json::array({-1.2, -0.4}), ctx);
    EXPECT_EQ(j.anchor(), Vec2(-1.2f, -0.4f));
}

}  // namespace
}  // namespace tv::test
