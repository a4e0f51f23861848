/*
 * Writes tagged messages to a coloured stderr logger, after copying each one into the captures
 * alive at that moment. Captures enter and leave a shared list under one mutex, and each guards
 * its own lines with a second. The copy comes before the logger's level filter, so at the default
 * Info level a Debug line is captured though not printed.
 */
#include "platform/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>

namespace tv::log {
namespace {

std::shared_ptr<spdlog::logger>& logger() {
    static std::shared_ptr<spdlog::logger> instance = [] {
        auto l =
            std::make_shared<spdlog::logger>("tv", std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
        l->set_pattern("%^[%l]%$ %v");
        l->set_level(spdlog::level::info);
        return l;
    }();
    return instance;
}

std::mutex& captureMutex() {
    static std::mutex m;
    return m;
}
std::vector<Capture*>& captures() {
    static std::vector<Capture*> list;
    return list;
}

spdlog::level::level_enum toSpd(Level level) {
    switch (level) {
        case Level::Debug:
            return spdlog::level::debug;
        case Level::Info:
            return spdlog::level::info;
        case Level::Warn:
            return spdlog::level::warn;
        case Level::Error:
            return spdlog::level::err;
    }
    return spdlog::level::info;
}

}  // namespace

// Takes the list lock first, then each capture's own. Holding the list lock through the loop makes
// a capture that is being destroyed on another thread wait in its destructor, so no pointer here
// outlives its object.
void write(Level level, std::string_view tag, std::string_view message) {
    {
        std::lock_guard lock(captureMutex());
        for (Capture* c : captures()) {
            std::lock_guard inner(c->mutex_);
            c->lines_.push_back({level, std::string(tag), std::string(message)});
        }
    }
    logger()->log(toSpd(level), "[{}] {}", tag, message);
}

void setMinimumLevel(Level level) {
    logger()->set_level(toSpd(level));
}

Capture::Capture() {
    std::lock_guard lock(captureMutex());
    captures().push_back(this);
}

Capture::~Capture() {
    std::lock_guard lock(captureMutex());
    auto& list = captures();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

std::vector<Line> Capture::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

// Compares the whole message and ignores the tag: "spawned" does not count a line "spawned tank".
int Capture::count(std::string_view message) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(
        std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) { return l.message == message; }));
}

bool Capture::contains(std::string_view message) const {
    return count(message) > 0;
}

void Capture::clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace tv::log
