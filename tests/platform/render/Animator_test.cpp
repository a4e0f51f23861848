/*
 * Checks that an animator plays clips from a JSON controller: looping, events, triggers, going on
 * to a next clip, and the poses written to transforms and sprites. The fixture writes the
 * controller to the test assets, and makeSoldier() builds an object whose parts carry the names
 * that the clips' paths use. Most tests then call advance() with chosen times and compare the
 * parts with values worked out from the keys, while one runs the world's frames instead. Two small
 * behaviours help: one counts event messages, the other starts a clip while the animator is still
 * applying another. The last test feeds broken controllers to the parser and checks the place each
 * error names.
 */
#include "platform/render/RenderTestSupport.h"

namespace tv {

// Counts the animation events it receives.
class AnimEventProbe : public Behaviour {
    TV_COMPONENT(AnimEventProbe, Behaviour)

public:
    int bombs = 0;
    void LaunchBomb() { ++bombs; }
};

TV_REFLECT(AnimEventProbe) {
    // An event key holds just the name "LaunchBomb"; registering the method under that name lets
    // the message reach it.
    r.op("LaunchBomb", &AnimEventProbe::LaunchBomb);
}

// Starts another clip on an animator when its own object is switched off.
class TriggerWhenDisabled : public Behaviour {
    TV_COMPONENT(TriggerWhenDisabled, Behaviour)

public:
    Animator* animator = nullptr;
    std::string trigger;
    // When an "active" key of a clip switches this object off, this runs inside the animator's own
    // pass, so SetTrigger changes the clip while the old one is still being applied.
    void OnDisable() override {
        if (animator) animator->SetTrigger(trigger);
    }
};

TV_REFLECT(TriggerWhenDisabled) {}

namespace {

// Paths start at the animator's object: an empty path is that object itself and "Body/Arm" a
// grandchild. Each key is a time followed by its value. Positions with two numbers leave z alone
// while three set it, and a single rotation number turns about z. "Sit" gives no length and has
// its last keys at 0.5, while "Idle" states a length of 1.
const char* kSoldier = R"({
  "default": "Idle",
  "triggers": {"isRunning": "Run", "isSitting": "Sit"},
  "clips": [
    {"name": "Idle", "loop": true, "length": 1, "tracks": [
      {"path": "Body/Arm", "rotation": [[0, 0], [0.5, 20], [1, 0]]},
      {"path": "", "event": [[0.25, "LaunchBomb"]]}]},
    {"name": "Run", "loop": true, "tracks": [
      {"path": "Body", "position": [[0, [0, 0]], [0.4, [0.4, 0.2]]]},
      {"path": "Body", "sprite": [[0, "Test/red"], [0.2, "Test/blue"]]}]},
    {"name": "Sit", "next": "Sat", "tracks": [
      {"path": "Body", "scale": [[0, [1, 1]], [0.5, [1, 0.5]]]},
      {"path": "Gun", "active": [[0, true], [0.3, false]]},
      {"path": "Body", "color": [[0, "#FFFFFF"], [0.5, "#FFFFFF00"]]}]},
    {"name": "Sat", "tracks": [{"path": "Body", "position": [[0, [0, -1, 2]]]}]},
    {"name": "Drop", "tracks": [
      {"path": "Gun", "active": [[0, true], [0.5, false]]},
      {"path": "Body", "scale": [[0, [3, 3]], [1, [3, 3]]]},
      {"path": "Body/Arm", "rotation": [[0, 45], [1, 45]]}]},
    {"name": "Die", "tracks": [{"path": "Body/Arm", "rotation": [[0, [0, 0, 0]], [1, [0, 0, 90]]]}]},
    {"name": "Wave", "loop": true, "length": 0.6, "tracks": [
      {"path": "Body/Arm", "rotation": [[0, 0], [0.1, 10], [0.2, -10], [0.3, 30], [0.6, 0]]},
      {"path": "Body", "position": [[0, [0, 0]], [0.1, [1, 0]], [0.2, [2, 0]], [0.3, [-3, 0]], [0.6, [0, 0]]]},
      {"path": "Gun", "position": [[0, [0, 0]], [0.15, [1, 0]], [0.6, [0, 0]]]}]},
    {"name": "Hold", "loop": true, "length": 1, "tracks": [
      {"path": "Body/Arm", "rotation": [[0, 15], [1, 15]]},
      {"path": "Body", "position": [[0, [0.5, 0.25]], [1, [0.5, 0.25]]]},
      {"path": "Body", "scale": [[0, [2, 2]], [1, [2, 2]]]}]}
  ]})";

// Plain pointers into the test's World, so a Soldier must not be used after that world is gone.
struct Soldier {
    GameObject* root;
    GameObject* body;
    GameObject* arm;
    GameObject* gun;
    Animator* animator;
    AnimEventProbe* probe;
};

Soldier makeSoldier(World& world) {
    Soldier s{};
    s.root = &world.CreateGameObject("Soldier");
    s.body = &world.CreateGameObject("Body", s.root);
    s.body->AddComponent<SpriteRenderer>();
    s.arm = &world.CreateGameObject("Arm", s.body);
    s.gun = &world.CreateGameObject("Gun", s.root);
    s.probe = &s.root->AddComponent<AnimEventProbe>();
    s.animator = &s.root->AddComponent<Animator>();
    s.animator->controller = AnimatorController::load("Animations/Soldier");
    // Enabling again by hand starts the default clip, which could not start while the controller
    // was still unset.
    s.animator->OnEnable();  // the controller arrived after the component woke
    return s;
}

class AnimatorTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the controller is in place before a test can
    // load it.
    AnimatorTest() { assets.write("Animations/Soldier.anim.json", kSoldier); }
    // Declared before the world, so it is destroyed after it and the assets outlast the objects
    // that use them.
    test::RenderAssets assets;
    World world;
};

TEST_F(AnimatorTest, TheDefaultClipPlaysAndLoops) {
    Soldier s = makeSoldier(world);
    EXPECT_EQ(s.animator->currentClip(), "Idle");
    struct Case {
        float at, degrees;
    };
    // "Idle" turns the arm from 0 to 20 degrees in half a second and back by 1. Time 0.25 is
    // halfway up, giving 10, and 1.25 wraps round to 0.25 and gives 10 again.
    const Case cases[] = {{0.25f, 10}, {0.5f, 20}, {0.75f, 10}, {1.25f, 10}, {1.5f, 20}};
    float now = 0;
    for (const Case& c : cases) {
        // advance() takes the time passed, not the time reached, so the last reading is
        // subtracted.
        s.animator->advance(c.at - now);
        now = c.at;
        EXPECT_NEAR(s.arm->transform().localEulerAngles().z, c.degrees, 0.01) << "at " << c.at;
    }
    EXPECT_TRUE(s.animator->isPlaying());
}

TEST_F(AnimatorTest, EventsSendTheirMessageOnceEachTimeTheyArePassed) {
    Soldier s = makeSoldier(world);
    s.animator->advance(0.2f);
    EXPECT_EQ(s.probe->bombs, 0);
    s.animator->advance(0.1f);
    EXPECT_EQ(s.probe->bombs, 1);
    s.animator->advance(0.5f);
    EXPECT_EQ(s.probe->bombs, 1);
    // The clip goes from 0.8 to 1.3, which is 0.3 in the second round, and passes the event key
    // once.
    s.animator->advance(0.5f);  // past the loop and 0.25 again
    EXPECT_EQ(s.probe->bombs, 2);
    // From 1.3 to 3.3 the key is passed at 2.25 and at 3.25, so both rounds must send the event
    // although they fall in one step.
    s.animator->advance(2.0f);  // two whole rounds in one step
    EXPECT_EQ(s.probe->bombs, 4);
}

TEST_F(AnimatorTest, TriggersStartTheirClips) {
    Soldier s = makeSoldier(world);
    s.animator->SetTrigger("isRunning");
    EXPECT_EQ(s.animator->currentClip(), "Run");
    // The first pose is applied by the trigger itself, before any time has passed.
    EXPECT_EQ(s.body->GetComponent<SpriteRenderer>()->sprite->name, "red");
    // 0.2 is half of the way to the key at 0.4, so the position is half of (0.4, 0.2). It is also
    // exactly the time of the second sprite key, which counts as reached.
    s.animator->advance(0.2f);
    const Vec3 p = s.body->transform().localPosition();
    EXPECT_NEAR(p.x, 0.2, 1e-4);
    EXPECT_NEAR(p.y, 0.1, 1e-4);
    EXPECT_EQ(s.body->GetComponent<SpriteRenderer>()->sprite->name, "blue")
        << "sprite keys hold until the next";

    s.animator->SetTrigger("Die");
    EXPECT_EQ(s.animator->currentClip(), "Die") << "a trigger named like a clip needs no entry";
    s.animator->SetTrigger("isFlying");
    EXPECT_EQ(s.animator->currentClip(), "Die") << "an unknown trigger changes nothing";
}

TEST_F(AnimatorTest, AClipThatDoesNotLoopHoldsItsEndThenGoesOn) {
    Soldier s = makeSoldier(world);
    // A depth of 5 shows later that the three-number position in "Sat" really sets z to 2.
    s.body->transform().setLocalPosition({0, 0, 5});
    s.animator->SetTrigger("isSitting");
    EXPECT_TRUE(s.gun->activeSelf());
    // Halfway to the keys at 0.5, so the scale's y is between 1 and 0.5 at 0.75 and the alpha
    // between 1 and 0 at 0.5.
    s.animator->advance(0.25f);
    EXPECT_NEAR(s.body->transform().localScale().y, 0.75, 1e-4);
    EXPECT_NEAR(s.body->GetComponent<SpriteRenderer>()->color.a, 0.5, 1e-4);
    // Brings the clip to 0.35, past the gun's key at 0.3.
    s.animator->advance(0.1f);
    EXPECT_FALSE(s.gun->activeSelf()) << "activation keys hold until the next";
    // Brings the total to 0.65, beyond the last keys of "Sit", so its "next" entry takes over.
    s.animator->advance(0.3f);
    EXPECT_EQ(s.animator->currentClip(), "Sat") << "went on to next";
    const Vec3 p = s.body->transform().localPosition();
    EXPECT_NEAR(p.y, -1, 1e-5);
    EXPECT_NEAR(p.z, 2, 1e-5);

    s.animator->SetTrigger("Die");
    s.animator->advance(0.5f);
    EXPECT_NEAR(s.arm->transform().localEulerAngles().z, 45, 0.01);
    // "Die" neither loops nor names a next clip, so it stops at its last key but stays the current
    // clip.
    s.animator->advance(5);
    EXPECT_NEAR(s.arm->transform().localEulerAngles().z, 90, 0.01) << "holds its last frame";
    EXPECT_FALSE(s.animator->isPlaying());
    EXPECT_EQ(s.animator->currentClip(), "Die");
}

TEST_F(AnimatorTest, APartSwitchedOffThatStartsAnotherClipEndsThePassOfTheOld) {
    // "Drop" switches the gun off at 0.5; the gun then starts "Sat", a clip of one track. The
    // rest of "Drop" must not be applied, or read, as if it were still playing.
    Soldier s = makeSoldier(world);
    auto& t = s.gun->AddComponent<TriggerWhenDisabled>();
    t.animator = s.animator;
    t.trigger = "Sat";
    s.animator->SetTrigger("Drop");
    ASSERT_EQ(s.animator->currentClip(), "Drop");
    // The trigger has already applied the first pose of "Drop", scale included.
    EXPECT_NEAR(s.body->transform().localScale().x, 3, 1e-6);
    // Clears what "Drop" has set, so that if its later tracks were applied again they would show
    // as a scale of 3 and an angle of 45.
    s.body->transform().setLocalScale({1, 1, 1});
    s.arm->transform().setLocalEulerAngles({0, 0, 0});
    // Passes the gun's key at 0.5. The gun's track is the first in "Drop", so the scale and
    // rotation tracks are still to come when the clip changes.
    s.animator->advance(0.6f);
    EXPECT_EQ(s.animator->currentClip(), "Sat");
    EXPECT_TRUE(s.animator->isPlaying());
    // "Sat" has no track for the gun, so it stays switched off.
    EXPECT_FALSE(s.gun->activeSelf());
    const Vec3 p = s.body->transform().localPosition();
    EXPECT_EQ(p, Vec3(0, -1, 2)) << "the new clip's pose";
    EXPECT_EQ(s.body->transform().localScale(), Vec3(1, 1, 1))
        << "the old clip's later tracks are not applied";
    EXPECT_NEAR(s.arm->transform().localEulerAngles().z, 0, 1e-4);
}

TEST_F(AnimatorTest, AdvancesOnGameTimeInTheFrame) {
    Soldier s = makeSoldier(world);
    s.animator->SetTrigger("isRunning");
    test::stepSeconds(world, 0.1);
    // "Run" moves the body one unit a second, so 0.1 seconds give 0.1. The tolerance leaves room
    // for time passing in whole frames.
    EXPECT_NEAR(s.body->transform().localPosition().x, 0.1, 0.02);
    // With a time scale of 0 the frames still run but game time stands still, and the pose must
    // too.
    world.clock().timeScale = 0;
    test::stepFrames(world, 30);
    EXPECT_NEAR(s.body->transform().localPosition().x, 0.1, 0.02) << "paused with the game";
}

// Steps shorter than a key, longer than several, and across the loop's end all land on the keys
// around the clip's time.
TEST_F(AnimatorTest, PosesFollowTheKeysAroundTheTimeWhateverTheSteps) {
    Soldier s = makeSoldier(world);
    s.animator->Play("Wave");
    // Works out the expected value apart from the animator, by a straight line between the two
    // keys around t. The times must rise. At t = 0.15 the arm is halfway from 10 to -10, so 0;
    // past the last key the last value is returned.
    const auto along = [](float t, std::vector<float> times, std::vector<float> values) {
        for (size_t i = 0; i + 1 < times.size(); ++i) {
            if (t <= times[i + 1])
                return values[i] + (values[i + 1] - values[i]) * (t - times[i]) / (times[i + 1] - times[i]);
        }
        return values.back();
    };
    // The clip is 0.6 long. The step of 0.25 goes over several keys at once, and 0.5, 0.31 and
    // 0.59 each cross the loop's end. The 0.59 step takes the clip time from about 0.03 to 0.02,
    // slightly back, so a search for keys that could only go forward would fail here.
    const float steps[] = {0.01f, 0.03f, 0.01f, 0.25f, 0.02f, 0.5f, 0.05f, 0.05f, 0.31f, 0.59f, 0.02f};
    for (const float dt : steps) {
        s.animator->advance(dt);
        const float t = s.animator->clipTime();
        float z = s.arm->transform().localEulerAngles().z;
        // An angle of -10 can read back as 350; this brings it to the signed range that the keys
        // use.
        if (z > 180) z -= 360;
        EXPECT_NEAR(z, along(t, {0, 0.1f, 0.2f, 0.3f, 0.6f}, {0, 10, -10, 30, 0}), 0.01) << "at " << t;
        EXPECT_NEAR(s.body->transform().localPosition().x,
                    along(t, {0, 0.1f, 0.2f, 0.3f, 0.6f}, {0, 1, 2, -3, 0}), 1e-4)
            << "at " << t;
        EXPECT_NEAR(s.gun->transform().localPosition().x, along(t, {0, 0.15f, 0.6f}, {0, 1, 0}), 1e-4)
            << "at " << t;
    }
}

TEST_F(AnimatorTest, ValuesThatCodeChangedAreSetAgainEvenWhenTheClipHoldsThem) {
    Soldier s = makeSoldier(world);
    s.animator->Play("Hold");
    s.animator->advance(0.1f);
    ASSERT_NEAR(s.arm->transform().localEulerAngles().z, 15, 1e-3);
    // Moves the parts away from values that are the same in both of the clip's keys. An animator
    // that compared only with its own last value would see no change and leave them wrong.
    s.arm->transform().setLocalEulerAngles({0, 0, 40});
    s.body->transform().setLocalPosition({3, 3, 0});
    s.body->transform().setLocalScale({1, 1, 1});
    s.animator->advance(0.1f);
    EXPECT_NEAR(s.arm->transform().localEulerAngles().z, 15, 1e-3);
    // The clip gives x and y alone, so z keeps the 0 set above, and the scale's z below keeps its
    // 1.
    EXPECT_EQ(s.body->transform().localPosition(), Vec3(0.5f, 0.25f, 0));
    EXPECT_EQ(s.body->transform().localScale(), Vec3(2, 2, 1));
    // Held and untouched: the transforms are not changed again.
    const uint64_t arm = s.arm->transform().changedAt(), body = s.body->transform().changedAt();
    // The stamps were read after the held pose was restored, so this step finds each value already
    // right and must leave the transforms unmarked.
    s.animator->advance(0.1f);
    EXPECT_EQ(s.arm->transform().changedAt(), arm);
    EXPECT_EQ(s.body->transform().changedAt(), body);
}

TEST_F(AnimatorTest, PositionKeysWithoutZKeepTheObjectsDepth) {
    Soldier s = makeSoldier(world);
    s.body->transform().setLocalPosition({0, 0, 3});
    s.animator->SetTrigger("isRunning");
    s.animator->advance(0.1f);
    // Exact equality is meant: z must be left as it was, not blended or worked out again.
    EXPECT_EQ(s.body->transform().localPosition().z, 3);
}

TEST_F(AnimatorTest, PrefabsNameTheirControllerAndTriggersWorkByMessage) {
    // This soldier has no "Gun" part; the two clips played here, "Idle" and "Die", have no track
    // for one.
    assets.write("Prefabs/Test/Soldier.prefab.json", R"({"name": "Soldier", "children": [{"name": "Body",
        "children": [{"name": "Arm"}]}], "components": [{"type": "Animator", "controller": "Animations/Soldier"}]})");
    GameObject* prefab = Assets::LoadPrefabStrict("Prefabs/Test/Soldier");
    ASSERT_TRUE(prefab);
    // Here the controller comes with the component's data, so the default clip starts without the
    // extra OnEnable() call that makeSoldier() makes.
    GameObject& copy = world.Instantiate(*prefab);
    auto* a = copy.GetComponent<Animator>();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->currentClip(), "Idle") << "the default clip starts when enabled";
    copy.SendMessage("SetTrigger", std::string("Die"));
    EXPECT_EQ(a->currentClip(), "Die");
}

TEST_F(AnimatorTest, MalformedControllersNameTheFileAndThePlace) {
    struct Case {
        const char* json;
        const char* pointer;
    };
    // Each pointer is a JSON Pointer to the value at fault. For key times that go backwards it is
    // the later time, and for a missing name it is the place where the name belongs. 1e39 is a
    // valid JSON number but too large for a float. A slash inside a key is written ~1, so "a/b"
    // becomes a~1b.
    const Case cases[] = {
        {R"({"clips": [{"name": "A", "tracks": [{"path": "x", "wobble": [[0, 1]]}]}]})",
         "/clips/0/tracks/0/wobble"},
        {R"({"clips": [{"name": "A", "tracks": [{"rotation": [[0.5, 1], [0.2, 2]]}]}]})",
         "/clips/0/tracks/0/rotation/1/0"},
        {R"({"clips": [{"name": "A", "tracks": [{"position": [[0, [1]]]}]}]})",
         "/clips/0/tracks/0/position/0/1"},
        {R"({"clips": [{"name": "A", "tracks": [{"sprite": [[0, "Test/none"]]}]}]})",
         "/clips/0/tracks/0/sprite/0/1"},
        {R"({"default": "B", "clips": [{"name": "A"}]})", "/default"},
        {R"({"triggers": {"Go": "B"}, "clips": [{"name": "A"}]})", "/triggers/Go"},
        {R"({"clips": [{"name": "A", "next": "Z"}]})", "/clips/0/next"},
        {R"({"clips": [{"loop": true}]})", "/clips/0/name"},
        {R"({"clips": [{"name": "A", "tracks": [{"position": [[0, [1e39, 0]]]}]}]})",
         "/clips/0/tracks/0/position/0/1/0"},
        {R"({"clips": [{"name": "A", "tracks": [{"rotation": [[1e300, 5]]}]}]})",
         "/clips/0/tracks/0/rotation/0/0"},
        {R"({"clips": [{"name": "A", "length": -1e39}]})", "/clips/0/length"},
        {R"({"clips": [{"name": "A", "a/b": 1}]})", "/clips/0/a~1b"},
    };
    for (const Case& c : cases) {
        try {
            AnimatorController::parse(nlohmann::json::parse(c.json), "Bad.anim.json");
            // Reached when the parser accepts the broken text, which would otherwise pass without
            // a word.
            ADD_FAILURE() << c.json;
        } catch (const DataError& e) {
            EXPECT_EQ(e.pointer(), c.pointer) << e.what();
            EXPECT_EQ(e.file(), "Bad.anim.json");
        }
    }
    // A controller that does not exist gives null, unlike one that exists but is malformed, which
    // throws.
    EXPECT_EQ(AnimatorController::load("Animations/Nothing"), nullptr);
}

}  // namespace
}  // namespace tv
