/*
 * Runs the loading sequence as one coroutine: fill the bar, wait for the remote configuration,
 * probe the network, open the next scene. The configuration fetch starts before the bar, so the
 * two overlap and the later wait covers just what remains. CheckInternet and CheckURL run nested
 * inside the sequence and report through callbacks, and stage_ records the current step.
 */
#include "flow/LoadScene.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/net/Http.h"
#include "platform/ui/Image.h"
#include "services/OfflineMode.h"
#include "services/RemoteConfigManager.h"
#include "services/ServiceAddresses.h"

#include <algorithm>

namespace tv {

TV_REFLECT(LoadScene) {
    r.field("loadingBar", &LoadScene::loadingBar);
    r.field("fillImage", &LoadScene::fillImage);
    r.field("LoadTime", &LoadScene::LoadTime);
    r.field("MaxRemoteConfigWaitTime", &LoadScene::MaxRemoteConfigWaitTime);
    r.op("LoadAsyncOperation", &LoadScene::LoadAsyncOperation);
}

void LoadScene::Start() {
    StartCoroutine(LoadAsyncOperation());
}

void LoadScene::setFill(float f) {
    f = std::clamp(f, 0.0f, 1.0f);
    if (Image* bar = loadingBar.get()) bar->setFillAmount(f);
    if (Image* fill = fillImage.get()) fill->setFillAmount(f);
}

Task LoadScene::LoadAsyncOperation() {
    stage_ = Stage::Filling;
    std::shared_ptr<RemoteConfigTask> task;
    if (RemoteConfigManager* manager = world().FindObjectOfType<RemoteConfigManager>()) {
        // With no manager in the world, task stays null and the waiting stage is skipped.
        task = manager->InitializeAndFetchRemoteConfigAsync();
    }

    // The bar takes LoadTime whatever happens meanwhile.
    float timer = 0;
    setFill(0);
    while (timer < LoadTime) {
        timer += Time::deltaTime();
        setFill(LoadTime > 0 ? timer / LoadTime : 1);
        co_await NextFrame();
    }
    setFill(1);

    if (task) {
        stage_ = Stage::WaitingForRemote;
        float elapsed = 0;
        constexpr float step = 0.1f;
        // Time is counted in nominal steps, not read from a clock: the default limit of 20 allows
        // about 200 waits of 0.1 s. Running out is only logged, and loading goes on without the
        // configuration.
        while (!task->IsCompleted && elapsed < MaxRemoteConfigWaitTime) {
            elapsed += step;
            co_await WaitSeconds(step);
        }
        if (!task->IsCompleted) log::warn("flow", "Remote Config süresi doldu, sahneye geçiliyor.");
    }

    stage_ = Stage::Probing;
    auto connected = std::make_shared<bool>(false);
    if (OfflineMode::on()) {
        // Chosen by the player: the main menu without asking the network.
        *connected = true;
    } else {
        // A named local, because CheckInternet holds a reference to it across its suspensions.
        const std::function<void(bool)> onResult = [connected](bool ok) { *connected = ok; };
        co_await CheckInternet(onResult);
    }

    const char* next = *connected ? "LoginScene" : "NoInternetScene";
    log::info("flow", "loading '{}' at {:.2f} s", next, world().clock().time);
    operation = world().LoadSceneAsync(next);
    // No operation means the scene could not be opened; the sequence ends here and the loading
    // scene stays up.
    if (!operation) {
        stage_ = Stage::Stuck;
        log::error("flow", "the loading scene cannot go on: scene '{}' is not in this build", next);
        co_return;
    }
    operation->allowSceneActivation = true;
    stage_ = Stage::LoadingNext;
    while (!operation->isDone) co_await NextFrame();
}

Task LoadScene::CheckInternet(const std::function<void(bool)>& callback) {
    const auto endpoints = ServiceAddresses::current().probeEndpoints;
    auto result = std::make_shared<bool>(false);
    const std::function<void(bool)> onResult = [result](bool ok) { *result = ok; };
    // Endpoints are tried one after another and the first success ends the search. If none
    // answers, the timeouts add up: three endpoints at 5 s each can take about 15 s. An empty list
    // reports no connection.
    for (size_t i = 0; i < endpoints.size(); ++i) {
        co_await CheckURL(endpoints[i], onResult);
        if (*result) {
            callback(true);
            co_return;
        }
    }
    callback(false);
}

Task LoadScene::CheckURL(const std::string& url, const std::function<void(bool)>& callback) {
    // Shared with the request's completion: the sequence may end (its object destroyed) first.
    struct Probe {
        bool done = false;
        bool ok = false;
    };
    auto probe = std::make_shared<Probe>();
    HttpRequest request;
    request.url = url;
    request.timeoutSeconds = kProbeTimeout;
    request.maxBodySize = 256 * 1024;
    Http::get(std::move(request), [probe, url](const HttpResponse& r) {
        probe->ok = r.reached();
        // Set after ok, so the waiting coroutine finds the result in place once done is true.
        probe->done = true;
        if (!probe->ok) {
            log::info("flow", "probe of {} failed: {}", url,
                      r.error.empty() ? "HTTP status " + std::to_string(r.status) : r.error);
        }
    });
    // g++ 12 destroys a temporary of a co_await expression twice: the condition holds no owner.
    const Probe* waiting = probe.get();
    co_await WaitUntil([waiting] { return waiting->done; });
    callback(probe->ok);
}

}  // namespace tv
