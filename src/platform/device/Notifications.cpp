/*
 * Keeps one process-wide schedule of reminders, mirrors it to a JSON file and hands the due ones
 * to Device. open() or openInMemory() comes first, since each replaces the whole state; later
 * changes to the schedule go through save(), which does nothing without a file path.
 * NotificationSystem drives it: at the end of a frame it passes the clock's time to showDue(),
 * which shows, reschedules or drops entries and then saves once.
 */
#include "platform/device/Notifications.h"

#include "platform/core/Log.h"
#include "platform/core/PersistentFiles.h"
#include "platform/device/Device.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <sstream>

namespace tv {
namespace {

constexpr size_t kMaxFileSize = 64 * 1024;

struct State {
    std::filesystem::path file;  // empty: kept in memory only
    // Not written by save(), and dropped by open() and openInMemory(), so channels are registered
    // after opening, in each run.
    std::vector<NotificationChannel> channels;
    std::vector<ScheduledNotification> scheduled;
};

State& state() {
    static State s;
    return s;
}

nlohmann::json toJson(const ScheduledNotification& n) {
    return {{"id", n.id},
            {"channel", n.channel},
            {"title", n.title},
            {"text", n.text},
            {"smallIcon", n.smallIcon},
            {"largeIcon", n.largeIcon},
            {"fireTime", n.fireTime},
            {"repeatSeconds", n.repeatSeconds}};
}

// at() throws on a missing field while value() falls back to a default. open() catches outside its
// loop, so one bad entry costs the whole schedule, not just that entry.
ScheduledNotification fromJson(const nlohmann::json& j) {
    ScheduledNotification n;
    n.id = j.at("id").get<int>();
    n.channel = j.at("channel").get<std::string>();
    n.title = j.at("title").get<std::string>();
    n.text = j.at("text").get<std::string>();
    n.smallIcon = j.value("smallIcon", "");
    n.largeIcon = j.value("largeIcon", "");
    n.fireTime = j.at("fireTime").get<int64_t>();
    n.repeatSeconds = j.value("repeatSeconds", int64_t(0));
    if (n.repeatSeconds < 0) throw std::invalid_argument("negative repeat interval");
    return n;
}

}  // namespace

std::function<int64_t()> Notifications::clock = [] {
    using namespace std::chrono;
    return int64_t(duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
};

void Notifications::openInMemory() {
    state() = State{};
}

void Notifications::open(const std::filesystem::path& dir) {
    state() = State{};
    state().file = dir / kFileName;
    std::error_code ec;
    if (!std::filesystem::exists(state().file, ec)) return;
    const auto size = std::filesystem::file_size(state().file, ec);
    try {
        if (ec || size > kMaxFileSize) throw std::runtime_error("too large or unreadable");
        std::ifstream in(state().file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const auto j = nlohmann::json::parse(text.str());
        for (const auto& n : j.at("scheduled")) state().scheduled.push_back(fromJson(n));
    } catch (const std::exception& e) {
        log::warn("device", "the reminder schedule '{}' cannot be read ({}); starting without one",
                  state().file.string(), e.what());
        // Entries read before the failing one are already in the list; clearing avoids running
        // with half a schedule. The file itself stays as it is until the next save() replaces it.
        state().scheduled.clear();
    }
}

#ifndef __EMSCRIPTEN__
PermissionStatus Notifications::RequestPermission() {
    return PermissionStatus::Allowed;
}
#endif

void Notifications::RegisterNotificationChannel(const NotificationChannel& channel) {
    for (auto& c : state().channels) {
        if (c.id == channel.id) {
            c = channel;
            return;
        }
    }
    state().channels.push_back(channel);
}

const std::vector<NotificationChannel>& Notifications::channels() {
    return state().channels;
}

bool Notifications::isScheduled(int id) {
    for (const auto& n : state().scheduled) {
        if (n.id == id) return true;
    }
    return false;
}

bool Notifications::Cancel(int id) {
    const size_t removed = std::erase_if(state().scheduled, [id](const auto& n) { return n.id == id; });
    if (removed) save();
    return removed > 0;
}

void Notifications::SendNotification(const ScheduledNotification& n) {
    std::erase_if(state().scheduled, [&](const auto& s) { return s.id == n.id; });
    state().scheduled.push_back(n);
    save();
}

std::vector<ScheduledNotification> Notifications::scheduled() {
    return state().scheduled;
}

int Notifications::showDue(int64_t now) {
    int shown = 0;
    auto& list = state().scheduled;
    for (auto it = list.begin(); it != list.end();) {
        if (it->fireTime > now) {
            ++it;
            continue;
        }
        Device::showNotification(it->title, it->text, it->largeIcon);
        ++shown;
        if (it->repeatSeconds > 0) {
            // Skips to the first slot strictly after now: with fireTime 100, interval 60 and now
            // 250 this is 150 / 60 + 1 = 3, so the next time is 280. When now equals fireTime the
            // + 1 still moves it on, otherwise the next check would show it again.
            const int64_t missed = (now - it->fireTime) / it->repeatSeconds + 1;
            it->fireTime += missed * it->repeatSeconds;
            ++it;
        } else {
            it = list.erase(it);
        }
    }
    if (shown) save();
    return shown;
}

void Notifications::save() {
    const auto& file = state().file;
    if (file.empty()) return;
    nlohmann::json list = nlohmann::json::array();
    for (const auto& n : state().scheduled) list.push_back(toJson(n));
    // Written beside the real file and renamed over it, so a failed write leaves the last good
    // schedule in place.
    const auto temp = std::filesystem::path(file.string() + ".tmp");
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << nlohmann::json{{"scheduled", list}}.dump(1) << '\n';
        // Flushing here brings buffered write errors to light before the rename; the enclosing
        // block then closes the stream.
        if (!out.flush()) {
            log::warn("device", "the reminder schedule could not be written to '{}'", temp.string());
            return;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        log::warn("device", "the reminder schedule could not be saved: {}", ec.message());
        return;
    }
    PersistentFiles::changed();
}

void NotificationSystem::endFrame(World& world) {
    const double t = world.clock().unscaledTime;
    // last_ is empty until the first frame, so that one checks at once. The spacing uses unscaled
    // frame time, while due times are compared with the epoch clock.
    if (last_ && t - *last_ < kCheckSeconds) return;
    last_ = t;
    Notifications::showDue(Notifications::now());
}

}  // namespace tv
