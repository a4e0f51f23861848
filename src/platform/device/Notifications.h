#pragma once
// Local notifications as a phone keeps them: channels, and notifications by id with a fire time
// and a repeat interval. The desktop has no scheduler of its own, so the schedule is kept in a
// file of the data folder and a due notification is shown the next time the game looks (at
// start and every few seconds while it runs). Shown through Device, so headless runs record it.
#include "platform/core/World.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tv {

struct NotificationChannel {
    std::string id;
    std::string name;
    int importance = 3;
    std::string description;
};

struct ScheduledNotification {
    int id = 0;
    std::string channel;
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;      // a picture file, shown beside the text
    int64_t fireTime = 0;       // seconds since the epoch
    int64_t repeatSeconds = 0;  // 0: once
};

enum class PermissionStatus { Pending, Allowed, Denied };

class Notifications {
public:
    Notifications() = delete;
    static constexpr const char* kFileName = "notifications.json";

    // Reads the schedule of `dir`; a damaged file is reported and the schedule starts empty.
    static void open(const std::filesystem::path& dir);
    static void openInMemory();

    // The desktop asks nobody: allowed at once.
    static PermissionStatus RequestPermission();
    static void RegisterNotificationChannel(const NotificationChannel& channel);
    static const std::vector<NotificationChannel>& channels();
    static bool isScheduled(int id);
    static bool Cancel(int id);
    // Replaces a notification of the same id.
    static void SendNotification(const ScheduledNotification& n);
    static std::vector<ScheduledNotification> scheduled();
    // Shows what is due at `now`: one showing per notification however long the game was away,
    // then a repeating one moves to its next time after `now` and a single one is removed.
    static int showDue(int64_t now);

    // Seconds since the epoch; tests replace it.
    static std::function<int64_t()> clock;
    static int64_t now() { return clock(); }

private:
    static void save();
};

// Looks for due notifications at the first frame and then every few seconds of real time.
class NotificationSystem final : public System {
public:
    static constexpr double kCheckSeconds = 5;
    void endFrame(World& world) override;

private:
    std::optional<double> last_;
};

}  // namespace tv
