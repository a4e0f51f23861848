/*
 * Sends events as JSON lines to one sink shared by the whole process: off, a file, or a list of
 * strings in memory. Both ways of opening go through close first, so switching sinks discards the
 * lines held in memory. While the log is off, write returns before it builds anything.
 */
#include "platform/core/EventLog.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

#include <cmath>
#include <fstream>

namespace tv {
namespace {

struct State {
    bool enabled = false;
    bool memory = false;
    std::ofstream out;
    std::vector<std::string> lines;
};

State& state() {
    static State s;
    return s;
}

// With scale 1000, 12.3456 becomes 12346 and then 12.346, while -0.0004 rounds to -0 and comes
// back as plain 0.
double rounded(double v, double scale) {
    const double r = std::round(v * scale) / scale;
    return r == 0 ? 0.0 : r;  // no "-0"
}

}  // namespace

bool EventLog::open(const std::filesystem::path& file) {
    State& s = state();
    close();
    s.out.open(file, std::ios::binary | std::ios::trunc);
    if (!s.out) {
        log::error("events", "cannot write the event log '{}'", file.string());
        return false;
    }
    s.enabled = true;
    return true;
}

void EventLog::openInMemory() {
    close();
    state().enabled = true;
    state().memory = true;
}

void EventLog::close() {
    State& s = state();
    if (s.out.is_open()) s.out.close();
    s.enabled = false;
    s.memory = false;
    s.lines.clear();
}

bool EventLog::enabled() {
    return state().enabled;
}

void EventLog::write(std::string_view event, const GameObject* subject, const nlohmann::ordered_json& extra) {
    State& s = state();
    if (!s.enabled) return;
    nlohmann::ordered_json j;
    const World* w = World::currentOrNull();
    j["t"] = rounded(w ? w->clock().time : 0.0, 1000);
    j["event"] = event;
    if (subject) {
        const Vec3 p = subject->transform().position();
        j["name"] = subject->name();
        j["side"] = subject->tag();
        j["x"] = rounded(p.x, 1000);
        j["y"] = rounded(p.y, 1000);
    }
    // The default argument is null, not an object, and adds nothing. A key already set above, such
    // as "name", keeps its place and has its value replaced.
    if (extra.is_object()) {
        for (auto it = extra.begin(); it != extra.end(); ++it) j[it.key()] = it.value();
    }
    std::string line = j.dump();
    if (s.memory) {
        s.lines.push_back(std::move(line));
    } else {
        s.out << line << '\n';
        // Flushed per line so that a run that ends abruptly keeps the lines already written.
        s.out.flush();
    }
}

std::vector<std::string> EventLog::lines() {
    return state().lines;
}

}  // namespace tv
