/*
 * Checks how operation names given as strings are looked up and what happens to wrong ones.
 * Reflected types put their operations in the registry, while a declared message name is known as
 * a message without being an operation. One test asks the registry directly, one runs a table of
 * bad calls, and the last shows that known names stay silent even when nothing receives them.
 * Where assertions are on, a bad call must end the process; otherwise it must log one error and do
 * nothing.
 */
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>

namespace tv {
namespace {

class Walker : public Behaviour {
    TV_COMPONENT(Walker, Behaviour)

public:
    int steps = 0;
    void Step() { ++steps; }
    // Counts before its first wait, so starting it by name shows in the counter at once, without
    // stepping a frame.
    Task March() {
        ++steps;
        co_await NextFrame();
    }
};

TV_REFLECT(Walker) {
    r.op("Step", &Walker::Step);
    r.op("March", &Walker::March);
}

class Sentry : public Behaviour {
    TV_COMPONENT(Sentry, Behaviour)

public:
    // Gives the registry a name that the walker lacks, so the tests can tell an unknown name from
    // one that belongs to another type.
    void Halt() {}
};

TV_REFLECT(Sentry) {
    r.op("Halt", &Sentry::Halt);
}

// Sent by design before any type takes it.
[[maybe_unused]] const MessageName regroup{"Regroup"};

TEST(OperationNames, TheRegistryKnowsEveryTypesOperationsByName) {
    EXPECT_TRUE(TypeRegistry::hasOperation("Step"));
    EXPECT_TRUE(TypeRegistry::hasOperation("Halt"));
    EXPECT_FALSE(TypeRegistry::hasOperation("Stpe"));
    EXPECT_FALSE(TypeRegistry::hasOperation(""));
    // The declaration above makes this a message name only. Sending it is therefore accepted,
    // while invoking it is an error.
    EXPECT_FALSE(TypeRegistry::hasOperation("Regroup"));
    EXPECT_TRUE(TypeRegistry::isMessageName("Regroup"));
    EXPECT_TRUE(TypeRegistry::isMessageName("Halt"));
    EXPECT_FALSE(TypeRegistry::isMessageName("Hlat"));
    EXPECT_NE(Walker::staticType().findOp("March"), nullptr);
    EXPECT_EQ(Walker::staticType().findOp("Halt"), nullptr) << "another type's operation";
}

// Each bad name appears once: release builds report a name once.
struct BadCall {
    const char* call;
    // Must appear in the logged error or in the death output. The death check reads it as a
    // regular expression, so plain letters keep the match literal.
    const char* name;
    std::function<void(Walker&)> run;
};

// Not every entry is a misspelling: "Halt" and "Regroup" are known names, but Invoke needs an
// operation of the walker itself and must refuse them too.
const BadCall kBadCalls[] = {
    {"Invoke", "Stpe", [](Walker& w) { w.Invoke("Stpe", 0); }},
    {"InvokeRepeating", "Setp", [](Walker& w) { w.InvokeRepeating("Setp", 0, 0.1f); }},
    {"Invoke of another type's operation", "Halt", [](Walker& w) { w.Invoke("Halt", 0); }},
    {"Invoke of a declared message", "Regroup", [](Walker& w) { w.Invoke("Regroup", 0); }},
    {"CancelInvoke", "Sstep", [](Walker& w) { w.CancelInvoke("Sstep"); }},
    {"IsInvoking", "Stepp", [](Walker& w) { EXPECT_FALSE(w.IsInvoking("Stepp")); }},
    {"StartCoroutine", "Marhc", [](Walker& w) { EXPECT_FALSE(w.StartCoroutine("Marhc")); }},
    {"SendMessage", "Hlat", [](Walker& w) { w.gameObject().SendMessage("Hlat"); }},
    {"BroadcastMessage", "Hatl", [](Walker& w) { w.gameObject().BroadcastMessage("Hatl", 3); }},
    {"SendMessage to an inactive object", "Haalt",
     [](Walker& w) {
         // An inactive object takes no messages, so this entry shows that the name is checked even
         // when delivery is out of the question.
         w.gameObject().SetActive(false);
         w.gameObject().SendMessage("Haalt");
     }},
};

TEST(OperationNames, AMisspeltNameIsCaught) {
    for (const BadCall& c : kBadCalls) {
        SCOPED_TRACE(c.call);
        // A new world for each entry keeps one call's effects, such as the deactivated object, out
        // of the next.
        World world;
        Walker& w = world.CreateGameObject("walker").AddComponent<Walker>();
#if defined(TV_ASSERTS) && TV_ASSERTS
        // The call runs in a child process, so its failure does not end the test run.
        EXPECT_DEATH(c.run(w), c.name);
#else
        log::Capture cap;
        c.run(w);
        // The repeat must add no second line.
        c.run(w);
        const auto lines = cap.lines();
        ASSERT_EQ(lines.size(), 1u) << "one error per bad name";
        EXPECT_EQ(lines[0].level, log::Level::Error);
        EXPECT_NE(lines[0].message.find(c.name), std::string::npos) << lines[0].message;
        EXPECT_FALSE(w.IsInvoking());
        // Gives a call scheduled by mistake, with no delay or repeating every 0.1 s, time to run
        // and show in the counter.
        test::stepSeconds(world, 1);
        EXPECT_EQ(w.steps, 0) << "the call does nothing";
#endif
    }
}

TEST(OperationNames, CorrectNamesPassSilentlyWithOrWithoutAReceiver) {
    World world;
    Walker& w = world.CreateGameObject("walker").AddComponent<Walker>();
    GameObject& post = world.CreateGameObject("post");
    post.AddComponent<Sentry>();
    log::Capture cap;
    w.gameObject().SendMessage("Halt");  // a Sentry would take it; none is here
    w.gameObject().BroadcastMessage("Halt");
    post.SendMessage("Step");
    post.BroadcastMessage("Regroup");
    // Even with no delay the call waits for a frame. It is still pending on the next line and is
    // cancelled before it can count a step.
    w.Invoke("Step", 0);
    EXPECT_TRUE(w.IsInvoking("Step"));
    w.CancelInvoke("Step");
    EXPECT_FALSE(w.IsInvoking("Step"));
    EXPECT_TRUE(w.StartCoroutine("March"));
    w.gameObject().SendMessage("Step");
    // One step from March, which runs up to its first wait when started, and one from the message.
    // The cancelled Invoke adds none.
    EXPECT_EQ(w.steps, 2);
    EXPECT_TRUE(cap.lines().empty());
}

}  // namespace
}  // namespace tv
