// The frame's passes skip behaviours that have no reaction of their own for them; the skip must
// follow each behaviour as others are destroyed and the update list closes up.
#include "platform/core/World.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

struct Counts {
    int fixed = 0, update = 0, late = 0;
};

class OnlyLate : public Behaviour {
    TV_COMPONENT(OnlyLate, Behaviour)

public:
    Counts* counts = nullptr;
    void LateUpdate() override { ++counts->late; }
};

class UpdateAndFixed : public Behaviour {
    TV_COMPONENT(UpdateAndFixed, Behaviour)

public:
    Counts* counts = nullptr;
    void FixedUpdate() override { ++counts->fixed; }
    void Update() override { ++counts->update; }
};

// Inherits its parent's Update: reaching it is not reaching the base's.
class Inherited : public UpdateAndFixed {
    TV_COMPONENT(Inherited, UpdateAndFixed)
};

class Idle : public Behaviour {
    TV_COMPONENT(Idle, Behaviour)
};

TV_REFLECT(OnlyLate) {}
TV_REFLECT(UpdateAndFixed) {}
TV_REFLECT(Inherited) {}
TV_REFLECT(Idle) {}

TEST(BehaviourPasses, EachBehaviourGetsItsOwnReactionsEveryFrameAsTheListClosesUp) {
    World world;
    world.clock().fixedDeltaTime = 1.0f / 60;
    Counts late, both, inherited;
    std::vector<GameObject*> idle;
    // Idle behaviours before and between the others, so that destroying them moves the others'
    // slots down the list.
    for (int i = 0; i < 3; ++i) {
        idle.push_back(&world.CreateGameObject("Idle"));
        idle.back()->AddComponent<Idle>();
    }
    world.CreateGameObject("Late").AddComponent<OnlyLate>().counts = &late;
    idle.push_back(&world.CreateGameObject("Idle"));
    idle.back()->AddComponent<Idle>();
    world.CreateGameObject("Both").AddComponent<UpdateAndFixed>().counts = &both;
    world.CreateGameObject("Inherited").AddComponent<Inherited>().counts = &inherited;
    test::stepFrames(world, 3);
    for (GameObject* go : idle) world.Destroy(go);
    test::stepFrames(world, 1);  // destroyed at the end of this frame
    const Counts late0 = late, both0 = both, inherited0 = inherited;
    test::stepFrames(world, 5);
    EXPECT_EQ(late.late - late0.late, 5);
    EXPECT_EQ(both.update - both0.update, 5);
    EXPECT_EQ(inherited.update - inherited0.update, 5);
    EXPECT_GE(both.fixed - both0.fixed, 4);
    EXPECT_EQ(inherited.fixed - inherited0.fixed, both.fixed - both0.fixed);
    // A behaviour added later, into a slot the list gave up, gets its reactions too.
    Counts added;
    world.CreateGameObject("Added").AddComponent<UpdateAndFixed>().counts = &added;
    test::stepFrames(world, 3);
    EXPECT_EQ(added.update, 3);
}

}  // namespace
}  // namespace tv
