// The reminder: its schedule by type, the one-shot flag, the schedule kept on disk, and due
// reminders shown through the desktop (recorded here).
#include "services/Notification.h"

#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/device/Notifications.h"
#include "platform/store/SettingsStore.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

// A fixed present in seconds, so that fire times can be compared exactly.
constexpr int64_t kNow = 1'800'000'000;

// The schedule, its clock and the record of shown notifications are static and outlive a test, so
// SetUp replaces or clears them and TearDown does so again.
class NotificationTest : public ::testing::Test {
protected:
    void SetUp() override {
        SettingsStore::openInMemory();
        Notifications::open(dir.path());
        savedClock = Notifications::clock;
        // The clock reads the member on each call. It holds a pointer to this fixture, so TearDown
        // must put the old clock back before the fixture is destroyed.
        Notifications::clock = [this] { return now; };
        Device::setHeadless(true);
        Device::clearRecorded();
    }
    void TearDown() override {
        Notifications::clock = savedClock;
        // Leaves the temporary folder, which goes away with the fixture.
        Notifications::openInMemory();
        Device::clearRecorded();
    }
    // Adds the component and steps once so that it starts. A second call adds another one to the
    // same world, like entering the scene again.
    void startScene() {
        world.CreateGameObject("ServicesManager").AddComponent<Notification>();
        world.step(1.0f / 60.0f);
    }

    test::TempDir dir;
    World world;
    int64_t now = kNow;
    std::function<int64_t()> savedClock;
};

TEST_F(NotificationTest, TypeZeroSendsOneReminderThirtyDaysAheadWithoutRepeating) {
    SettingsStore::SetInt("useMobileNotification", 0);
    log::Capture logged;
    startScene();
    const auto list = Notifications::scheduled();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].id, 10003);
    EXPECT_EQ(list[0].channel, "channel_id");
    EXPECT_EQ(list[0].title, "Tarvek Front");
    EXPECT_EQ(list[0].text, "Prepare for Battle!");
    // Thirty days are 2,592,000 seconds.
    EXPECT_EQ(list[0].fireTime, kNow + 30 * 24 * 3600);
    EXPECT_EQ(list[0].repeatSeconds, 0);
    EXPECT_EQ(SettingsStore::GetInt("NotifShowed"), 1);
    EXPECT_TRUE(logged.contains("NotificationType: 0"));
    EXPECT_TRUE(logged.contains("Notifs canceled."));
    // The message says that a notification could not be cancelled because it was not planned. It
    // is expected twice, as the schedule is still empty when the component starts.
    EXPECT_EQ(logged.count("Bildirim iptal edilemedi çünkü planlanmış değil."), 2);
    ASSERT_EQ(Notifications::channels().size(), 1u);
    EXPECT_EQ(Notifications::channels()[0].name, "Default Channel");
    EXPECT_EQ(Notifications::channels()[0].importance, 3);
}

TEST_F(NotificationTest, TypeSevenFiresAfterAMinuteAndThenEveryMinute) {
    SettingsStore::SetInt("useMobileNotification", 7);
    log::Capture logged;
    startScene();
    EXPECT_TRUE(logged.contains("Notifs dakka 1 de "));
    ASSERT_EQ(Notifications::scheduled().size(), 1u);
    EXPECT_EQ(Notifications::scheduled()[0].fireTime, kNow + 60);
    EXPECT_EQ(Notifications::scheduled()[0].repeatSeconds, 60);

    // A reminder is due from its exact second on: nothing is shown at +59, one at +60, and the
    // next then moves to +120.
    EXPECT_EQ(Notifications::showDue(kNow + 59), 0);
    EXPECT_TRUE(Device::recorded().empty());
    EXPECT_EQ(Notifications::showDue(kNow + 60), 1);
    ASSERT_EQ(Device::recorded().size(), 1u);
    EXPECT_EQ(Device::recorded()[0].what, "notify");
    EXPECT_EQ(Device::recorded()[0].args[1], "Prepare for Battle!");
    EXPECT_EQ(Notifications::scheduled()[0].fireTime, kNow + 120);
    // Away for ten minutes: shown once on return, the next one a minute after the last missed.
    EXPECT_EQ(Notifications::showDue(kNow + 660), 1);
    // The times missed run from +120 to +660 in steps of 60, so the first one still ahead is +720.
    // The repeats keep their grid and are not counted from the moment of return.
    EXPECT_EQ(Notifications::scheduled()[0].fireTime, kNow + 720);
}

TEST_F(NotificationTest, EveryTypeHasItsTiming) {
    const int64_t hour = 3600, day = 24 * hour;
    struct Case {
        int type;
        int64_t delay, repeat;
    };
    // Types 8 and -1 are outside the known range and get the timing of type 0: thirty days,
    // without a repeat.
    for (const Case& c :
         {Case{1, day, day}, Case{2, 2 * day, 2 * day}, Case{3, 8 * hour, 8 * hour},
          Case{4, 6 * hour, 6 * hour}, Case{5, 4 * hour, 4 * hour}, Case{6, 3 * hour, 3 * hour},
          Case{7, 60, 60}, Case{8, 30 * day, 0}, Case{-1, 30 * day, 0}}) {
        const auto t = Notification::timingOf(c.type);
        EXPECT_EQ(t.delay, c.delay) << c.type;
        EXPECT_EQ(t.repeat, c.repeat) << c.type;
    }
}

TEST_F(NotificationTest, NotifShowedStopsAnySecondSchedule) {
    SettingsStore::SetInt("useMobileNotification", 3);
    startScene();
    ASSERT_EQ(Notifications::scheduled().size(), 1u);
    // Emptying the schedule by hand makes an entry added by the second start visible. Only the
    // NotifShowed setting is left to prevent it, and it does so before the type is even logged.
    Notifications::Cancel(10003);
    SettingsStore::SetInt("useMobileNotification", 7);
    log::Capture logged;
    startScene();
    EXPECT_TRUE(Notifications::scheduled().empty());
    EXPECT_FALSE(logged.contains("NotificationType: 7"));
}

TEST_F(NotificationTest, TheScheduleOutlivesTheRunAndAOneShotGoesOnceShown) {
    SettingsStore::SetInt("useMobileNotification", 0);
    startScene();
    // Opening the same folder again stands for a new run: what is listed afterwards was read back
    // from disk.
    Notifications::open(dir.path());
    ASSERT_EQ(Notifications::scheduled().size(), 1u);
    EXPECT_EQ(Notifications::scheduled()[0].fireTime, kNow + 30 * 24 * 3600);
    EXPECT_EQ(Notifications::showDue(kNow + 31 * 24 * 3600), 1);
    EXPECT_TRUE(Notifications::scheduled().empty());
    // The second reopening shows that the removal of the one-shot was written too, so it cannot
    // come back in a later run.
    Notifications::open(dir.path());
    EXPECT_TRUE(Notifications::scheduled().empty());
}

// The texts are a cut-off object, an array in place of an object, an entry whose id is text, and a
// complete entry with a negative repeat. Each must give a warning and an empty schedule, not a
// partly filled one.
TEST_F(NotificationTest, ADamagedScheduleIsReportedAndStartsEmpty) {
    for (
        const char* text :
        {"{", "[]", R"({"scheduled": [{"id": "x"}]})",
         R"({"scheduled": [{"id": 1, "channel": "c", "title": "t", "text": "x", "fireTime": 5, "repeatSeconds": -60}]})"}) {
        dir.write(Notifications::kFileName, text);
        log::Capture logged;
        Notifications::open(dir.path());
        EXPECT_TRUE(Notifications::scheduled().empty()) << text;
        bool warned = false;
        for (const auto& l : logged.lines()) warned |= l.level == log::Level::Warn;
        EXPECT_TRUE(warned) << text;
    }
}

TEST_F(NotificationTest, TheDesktopWithoutANotificationServiceStaysSilent) {
    Device::setHeadless(false);
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // The value is copied because the pointer from getenv may no longer be valid after unsetenv.
    // The pointer itself still tells whether the variable was set, so an unset one is not brought
    // back as an empty one.
    const std::string savedBus = bus ? bus : "";
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    log::Capture logged;
    EXPECT_FALSE(Device::showNotification("Tarvek Front", "Prepare for Battle!", ""));
    EXPECT_TRUE(logged.lines().empty());
    if (bus) setenv("DBUS_SESSION_BUS_ADDRESS", savedBus.c_str(), 1);
    Device::setHeadless(true);
}

}  // namespace
}  // namespace tv
