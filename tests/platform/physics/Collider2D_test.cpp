#include "platform/physics/Collider2D.h"

#include "platform/physics/PhysicsTestWorld.h"
#include "platform/physics/PolygonCollider2D.h"

namespace tv::test {
namespace {

// Watches an object's height every fixed step, for as long as it exists.
class Tracker : public Behaviour {
public:
    Ref<GameObject> target;
    float lowest = 1e9f;
    void FixedUpdate() override {
        if (target) lowest = std::min(lowest, target->transform().position().y);
    }
};

class ContactTest : public PhysicsTest {
protected:
    // A static trigger area on Default, which meets soldiers and cars but not bullets.
    GameObject& zone(const std::string& name, Vec2 at, Vec2 size = {6, 1}) {
        GameObject& z = object(name, at);
        auto& c = z.AddComponent<BoxCollider2D>();
        c.setSize(size);
        c.setIsTrigger(true);
        z.AddComponent<ContactProbe>();
        return z;
    }
    GameObject& faller(const std::string& name, Vec2 at, const char* layerName) {
        GameObject& go = box(name, at, layerName, {0.5f, 0.5f});
        go.AddComponent<ContactProbe>();
        return go;
    }
    static ContactProbe& probe(GameObject& go) { return *go.GetComponent<ContactProbe>(); }
};

TEST_F(ContactTest, SensorReportsOneEntryPerBodyAndNoneForLayersKeptApart) {
    GameObject& area = zone("area", {0, 0});
    faller("a", {-2, 2}, "soldierleft");
    faller("b", {0, 2}, "carright");
    GameObject& c = object("c", {2, 2}, "soldierright");  // a concave outline: several pieces, one collider
    c.AddComponent<Rigidbody2D>();
    c.AddComponent<PolygonCollider2D>().setPoints(
        {{-0.4f, -0.4f}, {0.4f, -0.4f}, {0.4f, 0.4f}, {0, 0}, {-0.4f, 0.4f}});
    faller("d", {1, 2}, "bulletleft");  // the matrix keeps bullets off scene triggers
    steps(100);                         // they fall through the area and out below
    const ContactProbe& p = probe(area);
    for (const char* name : {"a", "b", "c"}) {
        EXPECT_EQ(p.count(std::string("enter:") + name), 1) << name;
        EXPECT_EQ(p.count(std::string("exit:") + name), 1) << name;
    }
    EXPECT_EQ(p.count("enter:d"), 0);
    EXPECT_EQ(p.log.size(), 6u);
    EXPECT_EQ(probe(*world->Find("a")).log, (std::vector<std::string>{"enter:area", "exit:area"}));
    EXPECT_TRUE(probe(*world->Find("d")).log.empty());
}

TEST_F(ContactTest, EachColliderOfABodyEntersOnItsOwn) {
    GameObject& area = zone("area", {0, 0});
    GameObject& car = faller("car", {0, 2}, "carleft");
    GameObject& wheel = world->CreateGameObject("wheel", &car);
    wheel.setLayer("carleft");
    wheel.transform().setLocalPosition({1, 0, 0});
    wheel.AddComponent<CircleCollider2D>().setRadius(0.2f);
    steps(100);
    EXPECT_EQ(probe(area).count("enter:car"), 1);
    EXPECT_EQ(probe(area).count("enter:wheel"), 1);
    // The wheel's collider belongs to the car's body: the car is told about both.
    EXPECT_EQ(probe(car).count("enter:area"), 2);
}

TEST_F(ContactTest, BulletEnteringASoldiersTriggerIsReportedToBoth) {
    GameObject& bullet = object("bullet_1", {-3, 1}, "bulletleft");
    bullet.setTag("bullet");
    auto& brb = bullet.AddComponent<Rigidbody2D>();
    brb.setGravityScale(0);
    brb.setVelocity({20, 0});
    auto& bc = bullet.AddComponent<CircleCollider2D>();
    bc.setRadius(0.1f);
    bc.setIsTrigger(true);
    bullet.AddComponent<ContactProbe>();

    // The soldier's trigger area is on a child; its body on the root.
    auto soldier = [&](const std::string& name, float x, const char* layerName,
                       const char* tag) -> GameObject& {
        GameObject& s = object(name, {x, 1}, layerName);
        s.setTag(tag);
        auto& rb = s.AddComponent<Rigidbody2D>();
        rb.setGravityScale(0);
        rb.setFreezeRotation(true);
        s.AddComponent<ContactProbe>();
        GameObject& area = world->CreateGameObject("area", &s);
        area.setLayer(layerName);
        auto& c = area.AddComponent<BoxCollider2D>();
        c.setSize({0.5f, 1.8f});
        c.setIsTrigger(true);
        area.AddComponent<ContactProbe>();
        return s;
    };
    GameObject& friendly = soldier("soldier_type1(Clone)", -1, "soldierleft", "left");
    GameObject& enemy = soldier("soldier_type2(Clone)", 1, "soldierright", "right");
    steps(25);  // the bullet flies from x -3 to 7

    EXPECT_EQ(probe(bullet).log, (std::vector<std::string>{"enter:area", "exit:area"}));
    EXPECT_EQ(probe(bullet).lastOtherTag, "Untagged");  // the other collider's own object
    EXPECT_EQ(probe(enemy).log, (std::vector<std::string>{"enter:bullet_1", "exit:bullet_1"}));
    EXPECT_EQ(probe(enemy).lastOtherTag, "bullet");
    EXPECT_EQ(probe(*enemy.child(0)).count("enter:bullet_1"), 1);
    EXPECT_TRUE(probe(friendly).log.empty());
    EXPECT_TRUE(probe(*friendly.child(0)).log.empty());
}

TEST_F(ContactTest, CollisionBeginsAndEndsWithTheOtherObjectAndNormal) {
    GameObject& g = ground();
    g.AddComponent<ContactProbe>();
    GameObject& crate = faller("crate", {0, 2}, "soldierleft");
    steps(60);
    EXPECT_EQ(probe(crate).log, (std::vector<std::string>{"hit:ground"}));
    EXPECT_EQ(probe(g).log, (std::vector<std::string>{"hit:crate"}));
    EXPECT_EQ(probe(g).collisionOther, "crate");
    EXPECT_GE(probe(crate).collisionContacts, 1);
    EXPECT_GT(probe(crate).collisionNormal.y, 0.99f);  // from the ground towards the crate
    EXPECT_LT(probe(g).collisionNormal.y, -0.99f);
    crate.transform().setPosition({0, 5, 0});  // lifted by code: the contact ends
    steps(1);
    EXPECT_EQ(probe(crate).log.back(), "unhit:ground");
    EXPECT_EQ(probe(g).log.back(), "unhit:crate");
}

TEST_F(ContactTest, ObjectDestroyedMidFrameGetsNoFurtherContact) {
    GameObject& first = zone("first", {0, 0});
    GameObject& second = zone("second", {0, -0.5f});         // reached a few fixed steps later
    GameObject& twin = zone("twin", {0, 0});                 // entered in the same step as "first"
    GameObject& x = faller("x", {0, 0.55f}, "soldierleft");  // already in "first" and "twin"
    probe(x).destroySelfOnEnter = true;
    std::vector<std::string> told;
    probe(x).outlives = &told;
    auto& tracker = world->CreateGameObject("tracker").AddComponent<Tracker>();
    tracker.target = &x;
    world->step(0.3f);                // fifteen fixed steps in one frame, long enough to fall into "second"
    ASSERT_LT(tracker.lowest, 0.2f);  // x overlapped "second" before the frame ended
    EXPECT_EQ(told.size(), 1u);       // nothing after its own reaction destroyed it
    ASSERT_EQ(world->Find("x"), nullptr);  // removed at the end of that frame
    EXPECT_LE(probe(first).count("enter:x") + probe(twin).count("enter:x"), 1);
    EXPECT_EQ(probe(second).count("enter:x"), 0);
    steps(5);
    for (GameObject* z : {&first, &second, &twin}) EXPECT_EQ(probe(*z).count("exit:x"), 0) << z->name();
}

TEST_F(ContactTest, DeactivatedObjectLeavesTriggersItWasIn) {
    GameObject& area = zone("area", {0, 0}, {4, 4});
    GameObject& a = faller("a", {-1, 0}, "soldierleft");
    GameObject& b = faller("b", {1, 0}, "soldierleft");
    for (GameObject* go : {&a, &b}) go->GetComponent<Rigidbody2D>()->setGravityScale(0);
    steps(2);
    ASSERT_EQ(probe(area).log.size(), 2u);
    a.SetActive(false);
    world->Destroy(&b);
    steps(3);
    EXPECT_EQ(probe(area).count("exit:a"), 1);
    EXPECT_EQ(probe(area).count("exit:b"), 0);  // nothing about a destroyed object
    a.SetActive(true);
    steps(2);
    EXPECT_EQ(probe(area).count("enter:a"), 2);
}

TEST_F(ContactTest, MovingOrMirroringATriggerKeepsItsContactsQuiet) {
    GameObject& area = zone("area", {0, 0}, {4, 4});
    GameObject& a = faller("a", {0, 0}, "soldierleft");
    a.GetComponent<Rigidbody2D>()->setGravityScale(0);
    steps(2);
    ASSERT_EQ(probe(area).log, (std::vector<std::string>{"enter:a"}));
    area.transform().setPosition({0.5f, 0, 0});
    steps(2);
    area.transform().setLocalScale({-1, 1, 1});  // the shape is rebuilt, the pair still touches
    steps(2);
    a.transform().setLocalScale({-1.2f, 1, 1});
    steps(2);
    EXPECT_EQ(probe(area).log, (std::vector<std::string>{"enter:a"}));
    EXPECT_EQ(probe(a).log, (std::vector<std::string>{"enter:area"}));
    area.GetComponent<BoxCollider2D>()->setSize({0.1f, 0.1f});  // now it no longer reaches a
    area.transform().setPosition({5, 0, 0});
    steps(2);
    EXPECT_EQ(probe(area).log.back(), "exit:a");
}

TEST_F(ContactTest, DisabledBehavioursAreToldToo) {
    // As in the engine the game was made for: reactions may re-enable themselves.
    GameObject& area = zone("area", {0, 0});
    probe(area).setEnabled(false);
    faller("a", {0, 2}, "soldierleft");
    steps(30);
    EXPECT_EQ(probe(area).count("enter:a"), 1);
}

TEST_F(ContactTest, DisabledColliderNeitherCollidesNorReports) {
    GameObject& g = ground();
    GameObject& crate = faller("crate", {0, 2}, "soldierleft");
    g.GetComponent<BoxCollider2D>()->setEnabled(false);
    steps(60);
    EXPECT_LT(crate.transform().position().y, -2);
    EXPECT_TRUE(probe(crate).log.empty());
}

}  // namespace
}  // namespace tv::test
