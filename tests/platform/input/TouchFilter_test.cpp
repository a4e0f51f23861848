// Several fingers on a phone: the first finger down drives, the others never reach the game.
#include "platform/input/TouchFilter.h"

#include <gtest/gtest.h>

#include <vector>

namespace tv {
namespace {

// One event given to the filter and whether it should be let through.
struct Step {
    int64_t finger;
    TouchPhase phase;
    bool admitted;
};

// The steps of a case go to the same filter in order, because each answer depends on which fingers
// came before.
struct Case {
    const char* name;
    std::vector<Step> steps;
};

// A finger takes the drive by going down while no other has it, and keeps it until it ends or is
// canceled; that last event is still let through. A finger refused when it went down stays refused
// until it goes down again, even if the drive becomes free meanwhile.
TEST(TouchFilterTest, FirstFingerDrivesOthersAreIgnored) {
    using P = TouchPhase;
    const std::vector<Case> cases = {
        {"one finger: a tap and a drag",
         {{1, P::Began, true},
          {1, P::Moved, true},
          {1, P::Ended, true},
          {1, P::Began, true},
          {1, P::Ended, true}}},
        {"a second finger while the first is down",
         {{1, P::Began, true},
          {2, P::Began, false},
          {2, P::Moved, false},
          {1, P::Moved, true},
          {2, P::Ended, false},
          {1, P::Ended, true}}},
        {"the first finger lifts first: the second still drives nothing",
         {{1, P::Began, true},
          {2, P::Began, false},
          {1, P::Ended, true},
          {2, P::Moved, false},
          {2, P::Ended, false},
          // once every finger is up, the next one down drives
          {2, P::Began, true},
          {2, P::Ended, true}}},
        {"a new finger after the first lifts drives while an ignored one stays down",
         {{1, P::Began, true},
          {2, P::Began, false},
          {1, P::Ended, true},
          {3, P::Began, true},
          {2, P::Moved, false},
          {3, P::Moved, true},
          {3, P::Canceled, true}}},
        {"a canceled touch frees the drive",
         {{5, P::Began, true}, {5, P::Canceled, true}, {6, P::Began, true}}},
        {"moves and lifts of a finger never seen down",
         {{9, P::Moved, false}, {9, P::Ended, false}, {4, P::Began, true}}},
        {"the driving finger down again without its lift",
         {{1, P::Began, true}, {1, P::Began, true}, {2, P::Began, false}, {1, P::Ended, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own filter, since some end with a finger still driving.
        TouchFilter f;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            EXPECT_EQ(f.admit(s.finger, s.phase), s.admitted) << "step " << i << ", finger " << s.finger;
        }
    }
}

TEST(TouchFilterTest, ResetForgetsEveryFinger) {
    TouchFilter f;
    ASSERT_TRUE(f.admit(1, TouchPhase::Began));
    ASSERT_FALSE(f.admit(2, TouchPhase::Began));
    // Finger 1 has not lifted and would still hold the drive, so only the reset lets finger 2 take
    // it below.
    f.reset();
    EXPECT_FALSE(f.driver());
    EXPECT_TRUE(f.admit(2, TouchPhase::Began));
}

}  // namespace
}  // namespace tv
