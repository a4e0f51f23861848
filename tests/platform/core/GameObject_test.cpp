/*
 * Pins the object model: the order of lifecycle calls, destruction at the end of the frame,
 * lookups, cloning, transforms and scene changes. Probe components append their label and the name
 * of the call to one global list while the world steps. A test clears the list, changes or steps
 * the world, and compares what was collected under one label. An active component wakes inside
 * AddComponent, before its label can be set, so its first two calls stand under the default label
 * "probe". The transform tests compare matrices and quaternions byte for byte with values worked
 * out afresh.
 */
#include "platform/core/World.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tv {
namespace {

// Shared by all probes and not tied to a world, so it outlives each test; SetUp clears it to keep
// one test's calls out of the next.
std::vector<std::string> g_events;

// Logs its lifecycle calls in the order they come. The label tells the probes of one test apart.
class LifeProbe : public Behaviour {
    TV_COMPONENT(LifeProbe, Behaviour)

public:
    std::string label = "probe";
    bool spawnInUpdate = false;

    void Awake() override { g_events.push_back(label + ":Awake"); }
    void OnEnable() override { g_events.push_back(label + ":OnEnable"); }
    void Start() override { g_events.push_back(label + ":Start"); }
    void FixedUpdate() override { g_events.push_back(label + ":FixedUpdate"); }
    void Update() override {
        g_events.push_back(label + ":Update");
        if (spawnInUpdate) {
            // Cleared before the spawn, so a probe spawns once. The new probe has the flag off by
            // default and starts no chain.
            spawnInUpdate = false;
            // A root object in spite of the variable's name, since no parent is given. It is made
            // while the world is still in its update pass.
            GameObject& child = world().CreateGameObject("spawned");
            child.AddComponent<LifeProbe>().label = "spawned";
        }
    }
    void LateUpdate() override { g_events.push_back(label + ":LateUpdate"); }
    void OnDisable() override { g_events.push_back(label + ":OnDisable"); }
    void OnDestroy() override { g_events.push_back(label + ":OnDestroy"); }
};

TV_REFLECT(LifeProbe) {
    // The clone test expects this field in the copy. spawnInUpdate is not registered.
    r.field("label", &LifeProbe::label);
}

// Holds one handle to an object and one to a component, so that the clone test can point one
// outside the copied tree and one inside it.
class LinkProbe : public Behaviour {
    TV_COMPONENT(LinkProbe, Behaviour)

public:
    Ref<GameObject> other;
    Ref<LifeProbe> probe;
    int hits = 0;
};

TV_REFLECT(LinkProbe) {
    r.field("other", &LinkProbe::other);
    r.field("probe", &LinkProbe::probe);
}

std::vector<std::string> eventsOf(const std::string& label) {
    std::vector<std::string> out;
    for (const auto& e : g_events) {
        // rfind with position 0 matches only at the start, and the colon keeps the label "a" from
        // matching a longer one. From "child:OnEnable" the label "child" cuts 5 + 1 characters and
        // leaves "OnEnable".
        if (e.rfind(label + ":", 0) == 0) out.push_back(e.substr(label.size() + 1));
    }
    return out;
}

class GameObjectTest : public ::testing::Test {
protected:
    void SetUp() override { g_events.clear(); }
    World world;
};

TEST_F(GameObjectTest, LifecycleRunsInEngineOrderAndSpawnInUpdateStartsNextFrame) {
    GameObject& go = world.CreateGameObject("a");
    auto& p = go.AddComponent<LifeProbe>();
    p.label = "a";
    p.spawnInUpdate = true;
    // Awake and OnEnable ran on attach, before the label was set.
    EXPECT_EQ(g_events, (std::vector<std::string>{"probe:Awake", "probe:OnEnable"}));
    g_events.clear();

    world.step(0.02f);  // exactly one fixed step
    EXPECT_EQ(eventsOf("a"), (std::vector<std::string>{"Start", "FixedUpdate", "Update", "LateUpdate"}));
    // Spawned during Update: wakes at once, but first updates in the next frame, after its Start.
    EXPECT_EQ(eventsOf("probe"), (std::vector<std::string>{"Awake", "OnEnable"}));

    g_events.clear();
    // The spawned probe gets Start ahead of its first FixedUpdate, all within this one step.
    world.step(0.02f);
    EXPECT_EQ(eventsOf("spawned"),
              (std::vector<std::string>{"Start", "FixedUpdate", "Update", "LateUpdate"}));

    g_events.clear();
    world.Destroy(&go);
    // A step of no time still carries out the pending destruction. The exact match below also
    // shows that neither Update nor LateUpdate runs on the object in that step.
    world.step(0.0f);
    EXPECT_EQ(eventsOf("a"), (std::vector<std::string>{"OnDisable", "OnDestroy"}));
}

TEST_F(GameObjectTest, HandlesTestFalseOnlyAfterTheDeferredDestruction) {
    GameObject& parent = world.CreateGameObject("parent");
    GameObject& child = world.CreateGameObject("child", &parent);
    auto& probe = child.AddComponent<LifeProbe>();
    Ref<GameObject> parentRef = &parent, childRef = &child;
    Ref<LifeProbe> probeRef = &probe;

    world.Destroy(&parent);
    EXPECT_TRUE(parentRef) << "destruction waits for the end of the frame";
    // Destroy marks the whole subtree at once, although the objects themselves stay until the
    // frame ends.
    EXPECT_TRUE(childRef->destroying());
    // After this step the plain references parent, child and probe refer to destroyed objects;
    // only the Ref handles may still be asked.
    world.step(1.0f / 60);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef) << "destroying removes the children";
    EXPECT_FALSE(probeRef);
    EXPECT_EQ(probeRef.get(), nullptr);

    // A new object reusing the freed slot must not revive the old handle.
    GameObject& fresh = world.CreateGameObject("fresh");
    EXPECT_FALSE(parentRef);
    EXPECT_TRUE(Ref<GameObject>(&fresh));
}

TEST_F(GameObjectTest, DelayedDestructionFollowsGameTime) {
    // With game time at twice the speed of real time, a delay counted on the wrong clock would
    // miss the window between the two checks, 0.9 and 1.1 s.
    world.clock().timeScale = 2.0f;
    GameObject& go = world.CreateGameObject("wreck");
    Ref<GameObject> ref = &go;
    world.Destroy(&go, 1.0f);
    test::stepSeconds(world, 0.9);
    EXPECT_TRUE(ref);
    test::stepSeconds(world, 0.2);
    EXPECT_FALSE(ref);
}

TEST_F(GameObjectTest, DeactivationDisablesTheHierarchyAndInactiveObjectsWakeWhenActivated) {
    GameObject& root = world.CreateGameObject("root");
    GameObject& child = world.CreateGameObject("child", &root);
    child.AddComponent<LifeProbe>().label = "child";
    // Gets Start and the first frame's calls out of the way, so that the list then holds only what
    // the switching causes.
    world.step(0.01f);
    g_events.clear();

    root.SetActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    // The object's own flag stays set; only the inactive parent switches it off.
    EXPECT_TRUE(child.activeSelf());
    EXPECT_EQ(eventsOf("child"), (std::vector<std::string>{"OnDisable"}));
    world.step(0.02f);
    EXPECT_TRUE(eventsOf("child").size() == 1) << "no updates while inactive";

    root.SetActive(true);
    // Both calls come inside SetActive, with no step between, and waking a second time brings
    // neither Awake nor Start again.
    EXPECT_EQ(eventsOf("child"), (std::vector<std::string>{"OnDisable", "OnEnable"}));

    // A component added under an inactive parent sleeps until it is activated.
    g_events.clear();
    root.SetActive(false);
    GameObject& late = world.CreateGameObject("late", &root);
    // Under an inactive parent the label is set before Awake, so Awake is later logged as "late".
    // The check of "probe" shows that nothing ran early under the default label.
    late.AddComponent<LifeProbe>().label = "late";
    EXPECT_EQ(eventsOf("late"), std::vector<std::string>{});
    EXPECT_EQ(eventsOf("probe"), std::vector<std::string>{});
    root.SetActive(true);
    EXPECT_EQ(eventsOf("late"), (std::vector<std::string>{"Awake", "OnEnable"}));
}

TEST_F(GameObjectTest, LookupsByTagNamePathAndType) {
    GameObject& a = world.CreateGameObject("unit");
    GameObject& b = world.CreateGameObject("unit");
    GameObject& c = world.CreateGameObject("other");
    c.setTag("left");
    a.setTag("left");  // tagged after c, yet created first
    b.setTag("left");
    auto tagged = world.FindGameObjectsWithTag("left");
    ASSERT_EQ(tagged.size(), 3u);
    EXPECT_EQ(tagged[0], &a) << "creation order, not tagging order";
    EXPECT_EQ(tagged[1], &b);
    EXPECT_EQ(tagged[2], &c);
    EXPECT_EQ(world.FindWithTag("left"), &a);

    a.SetActive(false);
    EXPECT_EQ(world.FindWithTag("left"), &b) << "inactive objects are skipped";
    EXPECT_EQ(world.FindWithTag("left", true), &a);
    // Both units share the name, and the first is inactive, so the second is found.
    EXPECT_EQ(world.Find("unit"), &b);

    GameObject& canvas = world.CreateGameObject("Canvas");
    GameObject& panel = world.CreateGameObject("PanelHeader", &canvas);
    GameObject& item = world.CreateGameObject("TutorialObject2", &panel);
    item.AddComponent<LifeProbe>();
    EXPECT_EQ(world.Find("Canvas/PanelHeader/TutorialObject2"), &item);
    EXPECT_EQ(canvas.find("PanelHeader/TutorialObject2"), &item);
    EXPECT_EQ(world.Find("Canvas/Nope"), nullptr);
    EXPECT_EQ(item.path(), "Canvas/PanelHeader/TutorialObject2");
    panel.SetActive(false);
    EXPECT_EQ(world.Find("Canvas/PanelHeader/TutorialObject2"), nullptr);
    EXPECT_EQ(canvas.find("PanelHeader/TutorialObject2"), &item) << "a child path finds inactive children";
    // The item is active itself but its panel is not, and lookups by type go by the whole
    // hierarchy unless told to include inactive objects.
    EXPECT_EQ(world.FindObjectOfType<LifeProbe>(), nullptr);
    EXPECT_EQ(world.FindObjectOfType<LifeProbe>(true), item.GetComponent<LifeProbe>());

    world.Destroy(&b);
    // The first unit is inactive and the second is marked for destruction, which leaves the third
    // before any step has run.
    EXPECT_EQ(world.FindWithTag("left"), &c) << "an object being destroyed is no longer found";
    world.step(0.01f);
    // The two are the inactive first unit, let in by the flag, and the third; the destroyed one is
    // gone for good.
    EXPECT_EQ(world.FindGameObjectsWithTag("left", true).size(), 2u);
}

TEST_F(GameObjectTest, CloneNamesCopiesFieldsAndFollowsInternalReferences) {
    GameObject& proto = world.CreateGameObject("tank_type3");
    proto.setTag("left");
    GameObject& turret = world.CreateGameObject("Pivot", &proto);
    turret.transform().setLocalPosition({1, 2, 0});
    auto& probe = turret.AddComponent<LifeProbe>();
    probe.label = "turret";
    GameObject& outside = world.CreateGameObject("outside");
    auto& link = proto.AddComponent<LinkProbe>();
    link.other = &outside;
    link.probe = &probe;

    // The quaternion takes w first, so this is no turn at all and the copy is only moved.
    GameObject& copy = world.Instantiate(proto, Vec3(10, 0, 0), Quat(1, 0, 0, 0));
    EXPECT_EQ(copy.name(), "tank_type3(Clone)");
    EXPECT_EQ(copy.tag(), "left");
    ASSERT_EQ(copy.childCount(), 1u);
    EXPECT_EQ(copy.child(0)->name(), "Pivot") << "only the root gets (Clone)";
    // The copy's position (10, 0, 0) plus the pivot's local (1, 2, 0).
    EXPECT_EQ(copy.child(0)->transform().position(), Vec3(11, 2, 0));
    EXPECT_EQ(copy.child(0)->GetComponent<LifeProbe>()->label, "turret");
    auto* copiedLink = copy.GetComponent<LinkProbe>();
    EXPECT_EQ(copiedLink->other.get(), &outside) << "references outside the copied tree stay";
    // A handle copied as it is would still point to the prototype's turret, and the copy would
    // then act on the wrong tank.
    EXPECT_EQ(copiedLink->probe.get(), copy.child(0)->GetComponent<LifeProbe>())
        << "inside references follow";
    // The prototype is a live object like any other, so it is counted along with its copy.
    EXPECT_EQ(world.FindGameObjectsWithTag("left").size(), 2u);
}

TEST_F(GameObjectTest, TransformsConvertBetweenWorldAndLocal) {
    GameObject& parent = world.CreateGameObject("parent");
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setEulerAngles({0, 0, 90});
    parent.transform().setLocalScale({-1, 1, 1});  // a mirrored enemy
    GameObject& child = world.CreateGameObject("child", &parent);
    child.transform().setLocalPosition({2, 0, 0});

    const Vec3 p = child.transform().position();
    // Scale comes first, then turn, then move: (2, 0) is mirrored to (-2, 0), turned by 90 degrees
    // to (0, -2) and moved by 10 to (10, -2).
    EXPECT_NEAR(p.x, 10, 1e-5);
    EXPECT_NEAR(p.y, -2, 1e-5);
    child.transform().setPosition({10, 5, 0});
    // The way back undoes the steps in reverse: (10, 5) less the parent's position is (0, 5),
    // turned back by 90 degrees (5, 0), and mirrored (-5, 0).
    EXPECT_NEAR(child.transform().localPosition().x, -5, 1e-5);
    EXPECT_NEAR(child.transform().localPosition().y, 0, 1e-5);
    const Vec3 back = parent.transform().InverseTransformPoint(parent.transform().TransformPoint({3, 4, 0}));
    EXPECT_NEAR(back.x, 3, 1e-5);
    EXPECT_NEAR(back.y, 4, 1e-5);

    struct Case {
        Vec3 euler;
    };
    for (Case c : {Case{{0, 0, 30}}, Case{{0, 0, 350}}, Case{{20, 40, 60}}, Case{{0, 180, 0}}}) {
        child.transform().setLocalEulerAngles(c.euler);
        const Vec3 e = child.transform().localEulerAngles();
        const Quat q1 = Transform::quatFromEuler(c.euler), q2 = Transform::quatFromEuler(e);
        // The angles read back may be another triple for the same turn, so the turns are compared
        // and not the angles. A quaternion and its negative are the same turn, hence the absolute
        // value.
        EXPECT_NEAR(std::abs(glm::dot(q1, q2)), 1.0f, 1e-4)
            << c.euler.x << "," << c.euler.y << "," << c.euler.z;
    }
    child.transform().setLocalEulerAngles({0, 0, -90});
    // -90 + 360 = 270.
    EXPECT_NEAR(child.transform().localEulerAngles().z, 270, 1e-3) << "angles read back in [0, 360)";

    // Re-parenting keeps the world pose by default.
    GameObject& other = world.CreateGameObject("other");
    other.transform().setPosition({-3, 1, 0});
    const Vec3 before = child.transform().position();
    child.setParent(&other);
    EXPECT_NEAR(glm::length(child.transform().position() - before), 0, 1e-4);
}

// The parents' matrices and the way back from world to local are kept between calls; after every
// change in the chain above they must be what working them out afresh gives, bit for bit.
TEST_F(GameObjectTest, WorldToLocalFollowsEveryChangeAboveIt) {
    struct Case {
        // The name is printed with a failing check, as the loop runs the same checks for all
        // cases. The lambdas capture nothing, so they fit a plain function pointer and act only on
        // the objects passed in.
        const char* change;
        void (*apply)(GameObject& grand, GameObject& parent, GameObject& child, GameObject& other);
    };
    const Case cases[] = {
        {"nothing", [](GameObject&, GameObject&, GameObject&, GameObject&) {}},
        {"grandparent moved",
         [](GameObject& g, GameObject&, GameObject&, GameObject&) {
             g.transform().setLocalPosition({4, -2, 0});
         }},
        {"parent turned",
         [](GameObject&, GameObject& p, GameObject&, GameObject&) {
             p.transform().setLocalEulerAngles({0, 0, 33});
         }},
        {"parent mirrored",
         [](GameObject&, GameObject& p, GameObject&, GameObject&) {
             p.transform().setLocalScale({-1, 2, 1});
         }},
        {"parent moved by world",
         [](GameObject&, GameObject& p, GameObject&, GameObject&) {
             p.transform().setPosition({-7, 3, 0});
         }},
        {"parent given another parent",
         [](GameObject&, GameObject& p, GameObject&, GameObject& o) { p.setParent(&o, false); }},
        {"parent taken to the root",
         [](GameObject&, GameObject& p, GameObject&, GameObject&) { p.setParent(nullptr, false); }},
        {"child given another parent",
         [](GameObject&, GameObject&, GameObject& c, GameObject& o) { c.setParent(&o, false); }},
    };
    for (const Case& c : cases) {
        // A new world for each case, so that the changes do not add up.
        World w;
        GameObject& grand = w.CreateGameObject("grand");
        grand.transform().setLocalPosition({1, 2, 0});
        grand.transform().setLocalEulerAngles({0, 180, 10});
        GameObject& parent = w.CreateGameObject("parent", &grand);
        parent.transform().setLocalPosition({3, 0, 0});
        parent.transform().setLocalScale({1.5f, 1.5f, 1});
        GameObject& child = w.CreateGameObject("child", &parent);
        GameObject& other = w.CreateGameObject("other");
        other.transform().setLocalPosition({20, 5, 0});
        other.transform().setLocalEulerAngles({0, 0, -45});
        // Read once so that the way back is kept, then change the chain.
        child.transform().setPosition({5, 5, 0});
        c.apply(grand, parent, child, other);
        const Transform* above = child.parent() ? &child.parent()->transform() : nullptr;
        // The child has a parent in all the cases here; the check is for a case that would take it
        // to the root.
        if (above) {
            // The wanted value is built from the parent's own kept matrix, so a stale matrix there
            // would go unnoticed at this point. The chain multiplied out below catches that.
            const glm::mat4 want = glm::inverse(above->localToWorld()), got = above->worldToLocal();
            EXPECT_EQ(std::memcmp(&want, &got, sizeof want), 0) << c.change;
        }
        // Multiplied from the child upwards, as grand * (parent * child). The grouping matters:
        // rounding can make (grand * parent) * child differ in the last bits, and the comparison
        // is by bytes.
        glm::mat4 chain = child.transform().localMatrix();
        for (const GameObject* g = child.parent(); g; g = g->parent())
            chain = g->transform().localMatrix() * chain;
        // This name hides the fixture's world inside the loop.
        const glm::mat4 world = child.transform().localToWorld();
        EXPECT_EQ(std::memcmp(&chain, &world, sizeof chain), 0) << c.change;
        // Setting a world position goes through the parent's inverse, so a wrong one would show
        // when the position is read back. Here rounding is allowed for.
        child.transform().setPosition({-2, 6, 0});
        const Vec3 p = child.transform().position();
        EXPECT_NEAR(p.x, -2, 1e-4) << c.change;
        EXPECT_NEAR(p.y, 6, 1e-4) << c.change;
    }
}

// Battles replay by seed, so turns made from angles must come out bit for bit as the three
// turns about x, y and z multiply, whichever of the angles are zero (and of which sign).
TEST(TransformTest, TurnsFromAnglesAreTheProductOfTheThreeTurnsBitForBit) {
    // Read from right to left, the turn about z acts first, then x, then y. Another order gives
    // another turn as soon as two angles are not zero.
    const auto reference = [](Vec3 degrees) {
        const Vec3 r = glm::radians(degrees);
        return glm::normalize(glm::angleAxis(r.y, Vec3(0, 1, 0)) * glm::angleAxis(r.x, Vec3(1, 0, 0)) *
                              glm::angleAxis(r.z, Vec3(0, 0, 1)));
    };
    // The signed zeros matter because memcmp tells -0.0 from 0.0, which == does not. 1e-30f is
    // tiny but not zero, so a shortcut for zero angles must not take it.
    const Vec3 cases[] = {{0, 0, 0},         {0, 0, -4},      {0, 0, 37.5f},  {-0.0f, 0, 12},
                          {0, -0.0f, -0.0f}, {0, 180, 0},     {0, 180, 20},   {20, 40, 60},
                          {1e-30f, 0, 5},    {0, 0, -1e-30f}, {0, 0, 359.9f}, {-0.0f, -0.0f, 0}};
    for (const Vec3 c : cases) {
        const Quat want = reference(c), got = Transform::quatFromEuler(c);
        EXPECT_EQ(std::memcmp(&want, &got, sizeof want), 0) << c.x << "," << c.y << "," << c.z;
    }
}

TEST_F(GameObjectTest, PersistentObjectsSurviveSceneChanges) {
    // Stands in for real scenes: each load makes one object named after the scene, by which the
    // test can tell which scene is in the world.
    class Scenes : public SceneLoader {
    public:
        bool exists(std::string_view) override { return true; }
        bool load(World& w, std::string_view name) override {
            w.CreateGameObject(std::string(name) + "-object");
            return true;
        }
    } scenes;
    // The loader is handed over by address and is local to this test, so it ends before the
    // fixture's world does.
    world.setSceneLoader(&scenes);
    GameObject& music = world.CreateGameObject("Music");
    GameObject& note = world.CreateGameObject("note", &music);
    world.DontDestroyOnLoad(note);  // marks its root
    GameObject& local = world.CreateGameObject("local");
    local.AddComponent<LifeProbe>().label = "local";
    Ref<GameObject> musicRef = &music, localRef = &local;

    ASSERT_TRUE(world.LoadScene("MainScene"));
    // LoadScene only asks for the change; the name stays empty until the next step carries it out.
    EXPECT_EQ(world.activeSceneName(), "");
    world.step(0.01f);
    EXPECT_EQ(world.activeSceneName(), "MainScene");
    EXPECT_TRUE(musicRef);
    EXPECT_FALSE(localRef);
    // The old scene's object still gets its whole frame before it goes, so the change comes after
    // LateUpdate. FixedUpdate is missing because 0.01 s is less than one fixed step of 0.02 s.
    EXPECT_EQ(eventsOf("local"),
              (std::vector<std::string>{"Start", "Update", "LateUpdate", "OnDisable", "OnDestroy"}));
    EXPECT_NE(world.Find("MainScene-object"), nullptr);

    auto op = world.LoadSceneAsync("MissionsScene");
    ASSERT_TRUE(op);
    op->allowSceneActivation = false;
    test::stepFrames(world, 4);
    // While activation is held back, progress stops at 0.9 and the old scene stays active, however
    // many of the four frames were needed to get there.
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(world.activeSceneName(), "MainScene");
    op->allowSceneActivation = true;
    // Once allowed, a single step finishes the load and removes the old scene's objects.
    world.step(0.01f);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(world.activeSceneName(), "MissionsScene");
    EXPECT_EQ(world.Find("MainScene-object"), nullptr);
}

}  // namespace
}  // namespace tv

namespace tv {
namespace {

TEST_F(GameObjectTest, ADestroyedComponentGoesAtTheEndOfTheFrame) {
    GameObject& go = world.CreateGameObject("unit");
    auto& probe = go.AddComponent<LifeProbe>();
    probe.label = "c";
    Ref<LifeProbe> ref = &probe;
    world.step(0.01f);
    g_events.clear();
    world.Destroy(&probe);
    // Destroying a component disables it at once, inside the call; OnDestroy waits for the end of
    // the frame, and the handle holds until then.
    EXPECT_EQ(eventsOf("c"), (std::vector<std::string>{"OnDisable"}));
    EXPECT_TRUE(ref);
    world.step(0.01f);
    // No Update is logged in this step, as the component was already disabled when it began.
    EXPECT_EQ(eventsOf("c"), (std::vector<std::string>{"OnDisable", "OnDestroy"}));
    EXPECT_FALSE(ref);
    // Only the component is gone. The object it sat on lives on, so it can still be asked.
    EXPECT_EQ(go.GetComponent<LifeProbe>(), nullptr);
}

}  // namespace
}  // namespace tv
