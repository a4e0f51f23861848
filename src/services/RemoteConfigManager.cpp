/*
 * Fetches the remote switches, judges the answer and writes the outcome to the settings store.
 * InitializeAndFetchRemoteConfigAsync() sends the request and returns a task to poll; finish()
 * sorts the response into fresh, unchanged, failed or refused, and ApplyRemoteConfig() turns the
 * first three into store writes or none. The kept copy serves to supply the ETag and to show that
 * the store already holds a good answer; its values are not written to the store again.
 */
#include "services/RemoteConfigManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/PersistentFiles.h"
#include "platform/core/World.h"
#include "platform/net/Http.h"
#include "platform/store/SettingsStore.h"
#include "services/InstallId.h"
#include "services/OfflineMode.h"
#include "services/ServiceAddresses.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace tv {
namespace {

// The body is kept as the raw text received, so that a later run can put it through the same
// parser as a network answer.
struct KeptAnswer {
    std::string etag;
    std::string body;
};

// Every failure, from a missing file to bad JSON or a missing field, ends as nullopt, so callers
// need only one check. Only a file that exists but cannot be used is worth a warning.
std::optional<KeptAnswer> readKept(const std::filesystem::path& dir) {
    if (dir.empty()) return std::nullopt;
    const auto file = dir / RemoteConfigManager::kCacheFile;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return std::nullopt;
    try {
        // The limit is 65536 bytes against 16384 for an answer, because the body is stored as a
        // JSON string and its quotes and line breaks grow when escaped. Checked before reading, so
        // that an oversized file is not loaded.
        if (std::filesystem::file_size(file) > 4 * RemoteSwitches::kMaxAnswerSize)
            throw std::runtime_error("too large");
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const auto j = nlohmann::json::parse(text.str());
        KeptAnswer k{j.at("etag").get<std::string>(), j.at("body").get<std::string>()};
        // A copy that would not be used as an answer is no copy.
        if (!parseRemoteAnswer(k.body).ok) throw std::runtime_error("not a set of switches");
        return k;
    } catch (const std::exception& e) {
        log::warn("services", "the kept remote switches '{}' cannot be used ({})", file.string(), e.what());
        return std::nullopt;
    }
}

// Writes beside the real file and renames only after a good flush, so a failed write leaves the
// previous copy in place. Etag and body travel in one file and therefore cannot get out of step.
void writeKept(const std::filesystem::path& dir, const KeptAnswer& k) {
    if (dir.empty()) return;
    const auto file = dir / RemoteConfigManager::kCacheFile;
    const auto temp = std::filesystem::path(file.string() + ".tmp");
    std::error_code ec;
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << nlohmann::json{{"etag", k.etag}, {"body", k.body}}.dump() << '\n';
        if (!out.flush()) ec = std::make_error_code(std::errc::io_error);
    }
    if (!ec) std::filesystem::rename(temp, file, ec);
    if (ec) {
        log::warn("services", "the remote switches could not be kept in '{}': {}", file.string(),
                  ec.message());
        return;
    }
    PersistentFiles::changed();
}

// An answer with neither a good body nor a kept copy: the defaults (origin 0), else the copy.
void fallBack(const std::filesystem::path& dir) {
    ConfigResponse r;
    // The copy's switches are not put into the response: origin 1 makes ApplyRemoteConfig() leave
    // the store as it is.
    r.requestOrigin = readKept(dir) ? 1 : 0;
    RemoteConfigManager::ApplyRemoteConfig(r);
}

}  // namespace

TV_REFLECT(RemoteConfigManager) {}

void RemoteConfigManager::Awake() {
    // A second manager, for example from a scene loaded again, removes itself and leaves Instance
    // on the first. It is switched off at once and then handed to Destroy().
    if (Instance && Instance.get() != this) {
        gameObject().SetActive(false);
        world().Destroy(&gameObject());
        return;
    }
    Instance = this;
    world().DontDestroyOnLoad(gameObject());
}

std::filesystem::path RemoteConfigManager::dataDir() {
    const auto file = SettingsStore::file();
    // An empty path passes through as empty, which readKept(), writeKept() and InstallId::get()
    // all take to mean that nothing is kept on disk.
    return file.empty() ? std::filesystem::path() : file.parent_path();
}

std::shared_ptr<RemoteConfigTask> RemoteConfigManager::InitializeAndFetchRemoteConfigAsync() {
    auto task = std::make_shared<RemoteConfigTask>();
    if (OfflineMode::on()) {
        log::warn("services", "No internet connection — skipping remote config.");
        // No callback will come in this case, so the task must be completed here or its poller
        // would wait without end. The store keeps its values.
        task->IsCompleted = true;
        return task;
    }
    const auto dir = dataDir();
    HttpRequest request;
    request.url = ServiceAddresses::current().remoteConfig;
    request.timeoutSeconds = kFetchTimeout;
    // One byte more than an answer may have, so that a longer one is seen as such.
    request.maxBodySize = RemoteSwitches::kMaxAnswerSize + 1;
    request.headers.emplace_back("Accept", "application/json");
    request.headers.emplace_back("X-Install-Id", InstallId::get(dir));
    // The ETag is sent only when the copy behind it can be read. Without a usable copy the request
    // is unconditional and asks for the whole answer.
    if (const auto kept = readKept(dir); kept && !kept->etag.empty()) {
        request.headers.emplace_back("If-None-Match", kept->etag);
    }
    // The callback holds its own reference to the task, so the task outlives a caller that drops
    // it.
    Http::get(std::move(request), [task](const HttpResponse& r) { finish(task, r); });
    return task;
}

void RemoteConfigManager::finish(const std::shared_ptr<RemoteConfigTask>& task, const HttpResponse& r) {
    // Set before any of the returns below, so that a failed fetch also ends the wait.
    task->IsCompleted = true;
    const auto dir = dataDir();
    if (r.connectionError || r.httpError() || r.bodyIncomplete) {
        const std::string why =
            r.connectionError || r.bodyIncomplete ? r.error : "HTTP status " + std::to_string(r.status);
        log::error("services", "Remote Config error: {}", why);
        // A hostile or broken answer changes nothing; a missing one falls back as the service would.
        if (!r.bodyIncomplete) fallBack(dir);
        return;
    }
    if (r.status == 304) {
        ConfigResponse cached;
        // The copy is read again because it may have gone since the request was sent. Without it
        // nothing vouches for the store's values, so origin 0 writes the defaults.
        cached.requestOrigin = readKept(dir) ? 1 : 0;
        if (cached.requestOrigin == 0)
            log::warn("services", "the service says unchanged, but no copy is kept");
        ApplyRemoteConfig(cached);
        return;
    }
    // Catches statuses that httpError() did not report and that are not a success either; the
    // store and the kept copy stay untouched.
    if (r.status < 200 || r.status >= 300) {
        log::error("services", "Remote Config error: unexpected HTTP status {}", r.status);
        return;
    }
    RemoteAnswer answer = parseRemoteAnswer(r.body);
    if (!answer.ok) {
        log::error("services", "Remote Config error: {}", answer.error);
        return;
    }
    for (const auto& note : answer.switches.notes) log::warn("services", "Remote Config: {}", note);
    // An answer with a refused key is used for what it has, but not kept: the next run asks again
    // in full instead of being told "unchanged".
    if (answer.switches.rejected.empty()) writeKept(dir, {r.header("etag"), r.body});
    // The switches are moved out here, so the notes and the rejected list must be read before this
    // line.
    ApplyRemoteConfig({2, std::move(answer.switches)});
}

void RemoteConfigManager::ApplyRemoteConfig(const ConfigResponse& configResponse) {
    switch (configResponse.requestOrigin) {
        case 2:
            SetRemoteSettings(configResponse.config);
            break;
        case 0:
            SetDefaultSettings();
            break;
        default:
            break;  // cached: the store already holds what that copy wrote
    }
}

// Each key has three outcomes: a good value is written, a missing key writes its default, a
// rejected key writes nothing. An answer of {"useMobileNotification": 3} thus stores 3, and also
// "Type1" and 0 for the other two.
void RemoteConfigManager::SetRemoteSettings(const RemoteSwitches& config) {
    // A key that came with the wrong type keeps what the store holds: a broken answer is no reason
    // to undo an earlier good one.
    if (!config.isRejected("doubleButtonType")) {
        const std::string v = config.GetString("doubleButtonType", "Type1");
        // The stored name begins with a capital D, unlike the key in the answer; readers of the
        // store depend on that spelling.
        SettingsStore::SetString("DoubleButtonType", v);
        log::info("services", "doubleButtonType = {}", v);
    }
    if (!config.isRejected("useRewardedGetItem")) {
        const bool v = config.GetBool("useRewardedGetItem", false);
        SettingsStore::SetInt("useRewardedGetItem", v ? 1 : 0);
        log::info("services", "useRewardedGetItem = {}", v ? "True" : "False");
    }
    if (!config.isRejected("useMobileNotification")) {
        const int v = config.GetInt("useMobileNotification", 0);
        SettingsStore::SetInt("useMobileNotification", v);
        log::info("services", "useMobileNotification = {}", v);
    }
}

// These values must match the fallbacks in SetRemoteSettings(), so that an empty object from the
// service and a fetch without any copy leave the same store.
void RemoteConfigManager::SetDefaultSettings() {
    SettingsStore::SetString("DoubleButtonType", "Type1");
    SettingsStore::SetInt("useRewardedGetItem", 0);
    SettingsStore::SetInt("useMobileNotification", 0);
}

}  // namespace tv
