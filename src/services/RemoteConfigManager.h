#pragma once
// Fetches the remote switches once per run and copies them into the settings store. Our service
// is a plain HTTPS GET of a small JSON object; the install id goes along as a header and the last
// good answer is kept in the data folder with its ETag, so an unchanged answer costs one 304.
// The fetch runs on a worker thread; its completion is handed to the main thread, where every
// store write happens.
#include "platform/core/Component.h"
#include "services/RemoteSwitches.h"

#include <filesystem>
#include <memory>
#include <string>

namespace tv {

// What the loading scene polls.
struct RemoteConfigTask {
    bool IsCompleted = false;
};

struct ConfigResponse {
    // 0 = defaults, 1 = cached, 2 = freshly fetched.
    int requestOrigin = 0;
    RemoteSwitches config;
};

class RemoteConfigManager : public Behaviour {
    TV_COMPONENT(RemoteConfigManager, Behaviour)

public:
    static inline Ref<RemoteConfigManager> Instance;
    static constexpr const char* kCacheFile = "remote-config.json";
    static constexpr float kFetchTimeout = 10;

    void Awake() override;

    std::shared_ptr<RemoteConfigTask> InitializeAndFetchRemoteConfigAsync();
    static void ApplyRemoteConfig(const ConfigResponse& configResponse);
    static void SetDefaultSettings();
    static void SetRemoteSettings(const RemoteSwitches& config);

    // The folder of the install id and the kept answer: the settings store's; empty keeps nothing.
    static std::filesystem::path dataDir();

private:
    static void finish(const std::shared_ptr<RemoteConfigTask>& task, const struct HttpResponse& r);
};

}  // namespace tv
