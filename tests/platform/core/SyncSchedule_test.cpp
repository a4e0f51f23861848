// The browser's copies of the data folder to IndexedDB: one at a time, and the last change always
// reaches a copy that starts after it.
#include "platform/core/SyncSchedule.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

TEST(SyncScheduleTest, OneCopyAtATimeAndOneMoreForChangesMeanwhile) {
    SyncSchedule s;
    EXPECT_TRUE(s.request());  // idle: starts at once
    EXPECT_TRUE(s.running());
    // Three saves while the copy runs ask for one copy after it, not three.
    EXPECT_FALSE(s.request());
    EXPECT_FALSE(s.request());
    EXPECT_FALSE(s.request());
    EXPECT_TRUE(s.pending());
    EXPECT_TRUE(s.finished(true));  // the change made meanwhile is copied next
    EXPECT_TRUE(s.running());
    EXPECT_FALSE(s.pending());
    EXPECT_FALSE(s.finished(true));  // nothing new: idle
    EXPECT_FALSE(s.running());
    EXPECT_TRUE(s.request());  // and the next change starts a copy again
}

TEST(SyncScheduleTest, FailuresCountUntilACopySucceeds) {
    SyncSchedule s;
    ASSERT_TRUE(s.request());
    EXPECT_FALSE(s.finished(false));
    EXPECT_EQ(s.failures(), 1);
    // A failed copy does not stop the next change from being copied.
    ASSERT_TRUE(s.request());
    EXPECT_FALSE(s.request());
    EXPECT_TRUE(s.finished(false));
    EXPECT_EQ(s.failures(), 2);
    EXPECT_FALSE(s.finished(true));
    EXPECT_EQ(s.failures(), 0);
}

TEST(SyncScheduleTest, AnEndWithoutACopyIsIgnored) {
    SyncSchedule s;
    EXPECT_FALSE(s.finished(true));
    EXPECT_FALSE(s.running());
    EXPECT_TRUE(s.request());
}

}  // namespace
}  // namespace tv
