/*
 * Plans one repeating reminder from a stored type number. Start() asks for permission, clears an
 * earlier reminder with the same id, fills in text, icons and times from timingOf(), hands the
 * result to the platform and then sets a stored flag. That flag makes later calls of Start()
 * return at once.
 */
#include "services/Notification.h"

#include "platform/assets/Assets.h"
#include "platform/core/Log.h"
#include "platform/device/Notifications.h"
#include "platform/store/SettingsStore.h"

namespace tv {
namespace {

constexpr int64_t kMinute = 60, kHour = 60 * kMinute, kDay = 24 * kHour;

// Gives an empty string when neither a .png nor an .svg is found, so a missing icon does not stop
// the scheduling.
std::string iconFile(std::string_view resource) {
    const auto file = Assets::resolve(resource, {".png", ".svg"});
    return file ? file->string() : std::string();
}

}  // namespace

TV_REFLECT(Notification) {
    r.field("notificationId", &Notification::notificationId);
    r.op("CancelNotification", &Notification::CancelNotification);
}

// Type 3 gives 28800 seconds for both the first delay and the repeat; a number outside 1 to 7
// gives 2592000 seconds and no repeat.
Notification::Timing Notification::timingOf(int type) {
    switch (type) {
        case 1:
            return {kDay, kDay};
        case 2:
            return {2 * kDay, 2 * kDay};
        case 3:
            return {8 * kHour, 8 * kHour};
        case 4:
            return {6 * kHour, 6 * kHour};
        case 5:
            return {4 * kHour, 4 * kHour};
        case 6:
            return {3 * kHour, 3 * kHour};
        case 7:
            return {kMinute, kMinute};
        default:
            return {30 * kDay, 0};
    }
}

// Asks again every frame until the answer is no longer Pending. Start() does not wait for this
// coroutine and goes on scheduling meanwhile.
Task Notification::WaitForPermission() {
    while (Notifications::RequestPermission() == PermissionStatus::Pending) co_await NextFrame();
}

void Notification::Start() {
    if (SettingsStore::GetInt("NotifShowed") == 1) return;
    StartCoroutine(WaitForPermission());
    CancelNotification();
    Notifications::RegisterNotificationChannel({"channel_id", "Default Channel", 3, "Generic notifications"});

    ScheduledNotification n;
    n.id = notificationId;
    n.channel = "channel_id";
    n.title = "Tarvek Front";
    n.text = "Prepare for Battle!";
    n.smallIcon = iconFile("Images/Notification/icon_0");
    n.largeIcon = iconFile("Images/Notification/icon_1");
    const int64_t now = Notifications::now();

    // Read once: a type stored later changes nothing after "NotifShowed" is 1.
    const int t = SettingsStore::GetInt("useMobileNotification");
    log::info("services", "NotificationType: {}", t);
    const Timing timing = timingOf(t);
    // The platform's clock and the timing are both in seconds; type 5 fires 14400 seconds from
    // now.
    n.fireTime = now + timing.delay;
    n.repeatSeconds = timing.repeat;
    if (t == 7) log::info("services", "Notifs dakka 1 de ");
    if (t < 1 || t > 7) {
        CancelNotification();
        log::info("services", "Notifs canceled.");
    }
    Notifications::SendNotification(n);
    SettingsStore::SetInt("NotifShowed", 1);
}

void Notification::CancelNotification() {
    // Start() calls this even when nothing is planned yet, so an unscheduled id is an ordinary
    // case that is only logged.
    if (!Notifications::isScheduled(notificationId)) {
        log::info("services", "Bildirim iptal edilemedi çünkü planlanmış değil.");
        return;
    }
    Notifications::Cancel(notificationId);
    log::info("services", "Bildirim iptal edildi: {}", notificationId);
}

}  // namespace tv
