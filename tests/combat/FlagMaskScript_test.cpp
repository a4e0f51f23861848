/*
 * Checks an animation that shows the children of an object one at a time, in child order, starting
 * over after the last. One test samples the active child after each step and records the changes;
 * the other makes sure that the sequence stops when there are no children.
 */
#include "combat/FlagMaskScript.h"

#include "platform/core/World.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

// Returns the index of the single active child. With none active the result is -1, and with
// several it is lower still: two give -3. The caller can therefore reject overlaps with one
// comparison.
int shown(const GameObject& mask) {
    int index = -1, count = 0;
    for (size_t i = 0; i < mask.childCount(); ++i) {
        if (mask.child(i)->activeSelf()) {
            index = int(i);
            ++count;
        }
    }
    return count == 1 ? index : -count - 1;  // -1: none, below: several
}

TEST(FlagMaskScript, ShowsOneFrameAtATimeRoundAndRound) {
    World world;
    GameObject& mask = world.CreateGameObject("FlagMask");
    for (int i = 0; i < 3; ++i) world.CreateGameObject("Wave" + std::to_string(i), &mask).SetActive(false);
    // With steps of 0.025 s a delay of 0.1 s lasts about four steps, so sampling after each step
    // does not miss a frame.
    mask.AddComponent<FlagMaskScript>().activationDelay = 0.1f;
    std::vector<int> seen;
    for (int f = 0; f < 60; ++f) {
        world.step(0.025f);
        const int now = shown(mask);
        ASSERT_GE(now, -1) << "several frames shown at once";
        // Only changes are recorded, and moments with nothing shown are passed over.
        if (now >= 0 && (seen.empty() || seen.back() != now)) seen.push_back(now);
    }
    // Five changes are more than one round of three, so the return from the last frame to the
    // first is covered.
    ASSERT_GE(seen.size(), 5u);
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], int(i % 3));
}

// A sequence looping over no children would have nothing to show; it must finish instead of
// staying registered in the world.
TEST(FlagMaskScript, WithoutFramesTheSequenceEnds) {
    World world;
    GameObject& mask = world.CreateGameObject("FlagMask");
    mask.AddComponent<FlagMaskScript>();
    test::stepFrames(world, 3);
    EXPECT_EQ(world.sequenceCount(), 0u);
}

}  // namespace
}  // namespace tv
