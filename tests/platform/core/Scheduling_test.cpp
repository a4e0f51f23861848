/*
 * Checks calls scheduled by name and coroutines against a world that is stepped frame by frame.
 * The component records what ran and when, and each test steps an exact number of frames and
 * compares the record. The fixture sets game time to run at 1.3 times real time, so one frame of
 * 1/60 s advances it by about 0.0217 s. The tests also cover pausing, cancelling, deactivating and
 * destroying, after which scheduled work must not run.
 */
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

class Scheduled : public Behaviour {
    TV_COMPONENT(Scheduled, Behaviour)

public:
    std::vector<double> ticks;  // game time of each run
    std::vector<std::string> steps;
    bool holding = true;

    // Shared by all instances, so it can still be read after the object that ticked has been
    // destroyed.
    static inline int totalTicks = 0;
    void Tick() {
        ticks.push_back(world().clock().time);
        ++totalTicks;
    }
    void Once() { steps.push_back("once"); }

    // Passes through each kind of wait in turn, and the string pushed after a wait shows that it
    // is over.
    Task Sequence() {
        steps.push_back("begin");
        co_await WaitSeconds(1.3f);
        steps.push_back("after-wait");
        co_await NextFrame();
        steps.push_back("next-frame");
        co_await WaitWhile([this] { return holding; });
        steps.push_back("released");
        co_await Nested();
        steps.push_back("end");
    }
    Task Nested() {
        steps.push_back("nested");
        co_await EndOfFrame();
        steps.push_back("nested-end-of-frame");
    }
    // Nested sequences that finish at once hand control back and forth without a wait between.
    int quickRuns = 0;
    // Runs depth + 1 times in all: Quick(0) counts one run and Quick(5000) counts 5001. It never
    // waits for a frame, so the whole chain finishes within one resume.
    Task Quick(int depth) {
        ++quickRuns;
        if (depth > 0) co_await Quick(depth - 1);
    }
    Task ManyNested() {
        for (int i = 0; i < 200000; ++i) co_await Quick(0);
        steps.push_back("after-many");
        co_await NextFrame();
        co_await Quick(5000);
        steps.push_back("after-deep");
    }
    // Has no end of its own, so a test that starts it has to stop it by deactivation,
    // StopAllCoroutines or destruction.
    Task Forever() {
        for (;;) {
            steps.push_back("tick");
            co_await WaitSeconds(0.5f);
        }
    }
};

TV_REFLECT(Scheduled) {
    r.op("Tick", &Scheduled::Tick);
    r.op("Once", &Scheduled::Once);
    r.op("Forever", &Scheduled::Forever);
}

class SchedulingTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.clock().timeScale = 1.3f;  // the game's speed
        s = &world.CreateGameObject("timer").AddComponent<Scheduled>();
    }
    World world;
    // Belongs to the object in the world. Once a test has destroyed that object and stepped, it
    // reads only the static counter or the world, not this pointer.
    Scheduled* s = nullptr;
};

TEST_F(SchedulingTest, NamedStepsRunOnGameTimeAtTheGameSpeed) {
    s->Invoke("Once", 1.3f);
    s->InvokeRepeating("Tick", 0.5f, 0.5f);
    EXPECT_TRUE(s->IsInvoking("Once"));
    test::stepFrames(world, 59);  // 59/60 s of real time is 1.278 s of game time
    EXPECT_TRUE(s->steps.empty());
    // 61 frames make about 1.322 s of game time: past the single call at 1.3 s and the ticks at
    // 0.5 s and 1.0 s, but short of the third tick at 1.5 s.
    test::stepFrames(world, 2);
    EXPECT_EQ(s->steps, std::vector<std::string>{"once"}) << "1.3 s of game time is 1 s of real time at 1.3";
    EXPECT_FALSE(s->IsInvoking("Once"));
    ASSERT_EQ(s->ticks.size(), 2u);
    EXPECT_GE(s->ticks[0], 0.5);
    // A tick runs in the first frame at or after its due time, so it is late by less than one
    // frame. Here 23 frames give 0.498 s and 24 give 0.52 s, so the first tick is recorded at
    // about 0.52.
    EXPECT_LT(s->ticks[0], 0.5 + 1.3 / 60 + 1e-9);

    // Paused: nothing scheduled runs, however many frames pass.
    world.clock().timeScale = 0;
    const size_t before = s->ticks.size();
    test::stepFrames(world, 300);
    EXPECT_EQ(s->ticks.size(), before);

    world.clock().timeScale = 1.3f;
    s->CancelInvoke("Tick");
    EXPECT_FALSE(s->IsInvoking());
    // 120 frames are 2.6 s of game time, enough for several ticks had the cancel not worked.
    test::stepFrames(world, 120);
    EXPECT_EQ(s->ticks.size(), before);
}

TEST_F(SchedulingTest, CancelAllAndStepsEndWithTheirObject) {
    s->InvokeRepeating("Tick", 0, 0.1f);
    s->Invoke("Once", 0.2f);
    // Without a name it clears every pending call of this behaviour, the repeating one and the
    // single one alike.
    s->CancelInvoke();
    EXPECT_FALSE(s->IsInvoking());
    test::stepSeconds(world, 1);
    EXPECT_TRUE(s->ticks.empty());

    s->InvokeRepeating("Tick", 0, 0.1f);
    world.Destroy(&s->gameObject());
    Scheduled::totalTicks = 0;
    // The repeating call has no delay and would be due in this very step, so the destroyed object
    // must already be passed over here.
    world.step(1.0f / 60);
    test::stepSeconds(world, 1);
    EXPECT_EQ(Scheduled::totalTicks, 0) << "a destroyed object's steps never run";
}

TEST_F(SchedulingTest, UnknownStepIsReportedAndIgnored) {
#if defined(TV_ASSERTS) && TV_ASSERTS
    EXPECT_DEATH(s->Invoke("NoSuchStep", 0), "NoSuchStep");
#else
    log::Capture cap;
    s->Invoke("NoSuchStep", 0);
    EXPECT_FALSE(s->IsInvoking());
    ASSERT_EQ(cap.lines().size(), 1u);
    EXPECT_NE(cap.lines()[0].message.find("NoSuchStep"), std::string::npos);
#endif
}

TEST_F(SchedulingTest, SequencesWaitOnGameTimeFramesConditionsAndNestedSequences) {
    s->StartCoroutine(s->Sequence());
    EXPECT_EQ(s->steps, std::vector<std::string>{"begin"}) << "runs at once up to its first wait";
    test::stepFrames(world, 59);
    EXPECT_EQ(s->steps.size(), 1u);

    world.clock().timeScale = 0;
    // The wait stands at about 1.278 of its 1.3 s. If paused frames counted, the first of them
    // would end it.
    test::stepFrames(world, 100);
    EXPECT_EQ(s->steps.size(), 1u) << "paused game time freezes waits";
    world.clock().timeScale = 1.3f;

    // The 60th running frame brings game time to 1.3 s.
    test::stepFrames(world, 1);
    EXPECT_EQ(s->steps.back(), "after-wait");
    test::stepFrames(world, 1);
    EXPECT_EQ(s->steps.back(), "next-frame");
    test::stepFrames(world, 5);
    EXPECT_EQ(s->steps.back(), "next-frame") << "held while the condition holds";
    s->holding = false;
    // One frame carries the sequence from the released condition through the nested sequence to
    // its end, because the only wait left is the one for the end of the frame.
    test::stepFrames(world, 1);
    EXPECT_EQ(s->steps, (std::vector<std::string>{"begin", "after-wait", "next-frame", "released", "nested",
                                                  "nested-end-of-frame", "end"}))
        << "the end-of-frame wait resumes in the same frame, after drawing";
    EXPECT_EQ(world.sequenceCount(), 0u);
}

// Each hand-over between a sequence and a nested one returns to the world's resume: neither many
// nested sequences in a row nor a deep nesting may use up the stack.
TEST_F(SchedulingTest, NestedSequencesHandOverWithoutGrowingTheStack) {
    s->StartCoroutine(s->ManyNested());
    // All 200000 nested runs happen inside StartCoroutine, since the first wait for a frame comes
    // after the loop.
    EXPECT_EQ(s->quickRuns, 200000);
    EXPECT_EQ(s->steps, std::vector<std::string>{"after-many"});
    test::stepFrames(world, 1);
    EXPECT_EQ(s->quickRuns, 200000 + 5001);
    EXPECT_EQ(s->steps, (std::vector<std::string>{"after-many", "after-deep"}));
    EXPECT_EQ(world.sequenceCount(), 0u);
}

TEST_F(SchedulingTest, SequencesStopWhenTheObjectIsDeactivatedOrDestroyed) {
    ASSERT_TRUE(s->StartCoroutine("Forever"));
    EXPECT_EQ(s->steps.size(), 1u);
    s->gameObject().SetActive(false);
    // Activating the object again before a frame has passed must not revive the sequence.
    s->gameObject().SetActive(true);
    test::stepSeconds(world, 2);
    EXPECT_EQ(s->steps.size(), 1u) << "deactivation stopped it for good";

    s->setEnabled(false);
    EXPECT_NE(s->StartCoroutine(s->Forever()), 0u) << "a disabled behaviour may still run sequences";
    test::stepSeconds(world, 0.55);
    // The new start adds one tick at once, and the time stepped covers one wait of 0.5 s but not
    // two: 1 + 2 = 3.
    EXPECT_EQ(s->steps.size(), 3u);
    s->StopAllCoroutines();
    test::stepSeconds(world, 1);
    EXPECT_EQ(s->steps.size(), 3u);

    s->StartCoroutine(s->Forever());
    world.Destroy(&s->gameObject());
    world.step(1.0f / 60);
    EXPECT_EQ(world.sequenceCount(), 0u);
}

}  // namespace
}  // namespace tv
