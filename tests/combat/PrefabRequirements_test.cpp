// Children the combat scripts cannot do without: missing from a prefab, they stop a debug or
// sanitizer build at once (a release build returns early and carries on).
#include "combat/BaseScript.h"
#include "combat/HealthBarScript.h"
#include "combat/PlayStopScript.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>

namespace tv::test {
namespace {

struct Broken {
    const char* what;
    std::function<void(World&)> build;
    const char* message;
};

const Broken kBroken[] = {
    {"a stop point on no base",
     [](World& w) { w.CreateGameObject("stoppointleft").AddComponent<BaseScript>(); }, "is not under a base"},
    {"a go/hold button on no base",
     [](World& w) { w.CreateGameObject("ButtonPlayStop").AddComponent<PlayStopScript>(); },
     "is not on a base"},
    {"a health bar without its fill",
     [](World& w) {
         GameObject& unit = w.CreateGameObject("soldier_type1(Clone)");
         unit.setTag("left");
         w.CreateGameObject(HealthBarScript::kChildName, &unit).AddComponent<HealthBarScript>();
     },
     "has no \"Canvas/Image\""},
};

TEST(PrefabRequirementsDeathTest, AMissingChildIsCaughtWhenTheScriptStarts) {
#if !(defined(TV_ASSERTS) && TV_ASSERTS)
    GTEST_SKIP() << "asserts are compiled out of this build";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const Broken& b : kBroken) {
        SCOPED_TRACE(b.what);
        EXPECT_DEATH(
            {
                World w;
                b.build(w);
                stepFrames(w, 2);
            },
            b.message);
    }
}

}  // namespace
}  // namespace tv::test
