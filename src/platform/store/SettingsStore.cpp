#include "platform/store/SettingsStore.h"

#include "platform/core/Log.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <variant>

namespace tv {
namespace {

using Entry = std::variant<int32_t, std::string>;

struct State {
    std::map<std::string, Entry, std::less<>> values;
    std::filesystem::path dir;
    bool onDisk = false;
    bool dirty = false;
    bool reportedFailure = false;
};

State& state() {
    static State s;
    return s;
}

bool writeAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += size_t(n);
    }
    return true;
}

std::string serialise(const State& s) {
    nlohmann::json keys = nlohmann::json::object();
    for (const auto& [k, v] : s.values) {
        if (auto* i = std::get_if<int32_t>(&v)) keys[k] = *i;
        else keys[k] = std::get<std::string>(v);
    }
    nlohmann::json doc = {{"format", 1}, {"keys", keys}};
    return doc.dump(1) + "\n";
}

// Parses the file into `out`; a message says what is wrong otherwise.
bool parse(const std::string& text, std::map<std::string, Entry, std::less<>>& out, std::string& why) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        why = e.what();
        return false;
    }
    if (!doc.is_object() || !doc.contains("keys") || !doc["keys"].is_object()) {
        why = "no \"keys\" object";
        return false;
    }
    for (auto it = doc["keys"].begin(); it != doc["keys"].end(); ++it) {
        const auto& v = it.value();
        if (v.is_number_integer() && v.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
            v.get<int64_t>() <= std::numeric_limits<int32_t>::max()) {
            out[it.key()] = int32_t(v.get<int64_t>());
        } else if (v.is_string()) {
            out[it.key()] = v.get<std::string>();
        } else {
            log::warn("store", "settings key '{}' holds {} and was skipped", it.key(), v.dump());
        }
    }
    return true;
}

std::filesystem::path asideName(const std::filesystem::path& file) {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::gmtime(&now));
    std::filesystem::path p = file;
    p += std::string(".damaged-") + stamp;
    for (int n = 1; std::filesystem::exists(p); ++n) {
        p = file;
        p += std::string(".damaged-") + stamp + "-" + std::to_string(n);
    }
    return p;
}

void touch(State& s) {
    s.dirty = true;
}

}  // namespace

std::filesystem::path SettingsStore::defaultDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "tarvek-front";
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "tarvek-front";
    }
    return std::filesystem::current_path() / "tarvek-front-data";
}

std::filesystem::path SettingsStore::file() { return state().dir / kFileName; }

void SettingsStore::openInMemory() {
    State& s = state();
    s = State{};
}

bool SettingsStore::open(const std::filesystem::path& dir) {
    State& s = state();
    s = State{};
    s.dir = dir;
    s.onDisk = true;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) log::error("store", "cannot create the data folder '{}': {}", dir.string(), ec.message());
    const std::filesystem::path f = file();
    std::filesystem::remove(std::filesystem::path(f).concat(".tmp"), ec);  // a save cut short
    if (!std::filesystem::exists(f, ec)) return true;

    std::ifstream in(f, std::ios::binary);
    std::stringstream buf;
    buf << in.rdbuf();
    std::string why;
    std::map<std::string, Entry, std::less<>> values;
    if (in.bad() || !parse(buf.str(), values, why)) {
        if (why.empty()) why = "it cannot be read";
        const std::filesystem::path aside = asideName(f);
        std::filesystem::rename(f, aside, ec);
        log::error("store", "settings file '{}' is damaged ({}); kept as '{}', starting from first-run values",
                   f.string(), why, ec ? f.string() : aside.string());
        return false;
    }
    s.values = std::move(values);
    return true;
}

int32_t SettingsStore::GetInt(std::string_view key, int32_t fallback) {
    const auto& v = state().values;
    auto it = v.find(key);
    if (it == v.end()) return fallback;
    auto* i = std::get_if<int32_t>(&it->second);
    return i ? *i : fallback;
}

void SettingsStore::SetInt(std::string_view key, int32_t value) {
    State& s = state();
    auto it = s.values.find(key);
    if (it != s.values.end()) {
        if (auto* i = std::get_if<int32_t>(&it->second); i && *i == value) return;
        it->second = value;
    } else {
        s.values.emplace(std::string(key), value);
    }
    touch(s);
}

std::string SettingsStore::GetString(std::string_view key, std::string_view fallback) {
    const auto& v = state().values;
    auto it = v.find(key);
    if (it == v.end()) return std::string(fallback);
    auto* str = std::get_if<std::string>(&it->second);
    return str ? *str : std::string(fallback);
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
    State& s = state();
    auto it = s.values.find(key);
    if (it != s.values.end()) {
        if (auto* str = std::get_if<std::string>(&it->second); str && *str == value) return;
        it->second = std::string(value);
    } else {
        s.values.emplace(std::string(key), std::string(value));
    }
    touch(s);
}

bool SettingsStore::HasKey(std::string_view key) { return state().values.count(key) > 0; }

void SettingsStore::DeleteKey(std::string_view key) {
    State& s = state();
    auto it = s.values.find(key);
    if (it == s.values.end()) return;
    s.values.erase(it);
    touch(s);
}

void SettingsStore::DeleteAll() {
    State& s = state();
    if (s.values.empty()) return;
    s.values.clear();
    touch(s);
}

bool SettingsStore::dirty() { return state().dirty; }

bool SettingsStore::Save() {
    State& s = state();
    if (!s.dirty) return true;
    if (!s.onDisk) {
        s.dirty = false;
        return true;
    }
    const std::string data = serialise(s);
    const std::filesystem::path f = file();
    const std::string tmp = f.string() + ".tmp";
    auto failed = [&](const char* what) {
        if (!s.reportedFailure) log::error("store", "cannot save settings to '{}': {} ({})", f.string(), what,
                                           std::strerror(errno));
        s.reportedFailure = true;
        return false;
    };
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return failed("open");
    if (!writeAll(fd, data) || ::fsync(fd) != 0) {
        ::close(fd);
        ::unlink(tmp.c_str());
        return failed("write");
    }
    ::close(fd);
    if (std::rename(tmp.c_str(), f.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return failed("rename");
    }
    // The rename itself becomes durable once the folder is flushed.
    const int dfd = ::open(s.dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    s.dirty = false;
    s.reportedFailure = false;
    return true;
}

}  // namespace tv
