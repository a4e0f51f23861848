#pragma once
// Logging tagged by subsystem: log::info("production", "spawned {}", name).
// The game's own diagnostic lines are logged as plain text; the tag only goes to the sink's prefix.
#include <fmt/format.h>

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace tv::log {

enum class Level { Debug, Info, Warn, Error };

void write(Level level, std::string_view tag, std::string_view message);
void setMinimumLevel(Level level);

template <class... Args>
void debug(std::string_view tag, fmt::format_string<Args...> f, Args&&... args) {
    write(Level::Debug, tag, fmt::format(f, std::forward<Args>(args)...));
}
template <class... Args>
void info(std::string_view tag, fmt::format_string<Args...> f, Args&&... args) {
    write(Level::Info, tag, fmt::format(f, std::forward<Args>(args)...));
}
template <class... Args>
void warn(std::string_view tag, fmt::format_string<Args...> f, Args&&... args) {
    write(Level::Warn, tag, fmt::format(f, std::forward<Args>(args)...));
}
template <class... Args>
void error(std::string_view tag, fmt::format_string<Args...> f, Args&&... args) {
    write(Level::Error, tag, fmt::format(f, std::forward<Args>(args)...));
}

struct Line {
    Level level;
    std::string tag;
    std::string message;
};

// Records every line written while it lives (tests assert on what the game logged).
class Capture {
public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    std::vector<Line> lines() const;
    bool contains(std::string_view message) const;
    int count(std::string_view message) const;
    void clear();

private:
    friend void write(Level, std::string_view, std::string_view);
    mutable std::mutex mutex_;
    std::vector<Line> lines_;
};

}  // namespace tv::log
