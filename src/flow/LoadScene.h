#pragma once
// The loading scene's controller: fills the bar for LoadTime seconds while the remote switches are
// fetched, waits a bounded time for them, probes the connection and opens "LoginScene", or
// "NoInternetScene" when none of the three endpoints answers.
#include "platform/core/Component.h"
#include "platform/core/World.h"

#include <functional>
#include <memory>
#include <string>

namespace tv {

class Image;

class LoadScene : public Behaviour {
    TV_COMPONENT(LoadScene, Behaviour)

public:
    static constexpr float kProbeTimeout = 5;

    Ref<Image> loadingBar;
    Ref<Image> fillImage;
    float LoadTime = 15;
    float MaxRemoteConfigWaitTime = 20;
    std::shared_ptr<AsyncOperation> operation;

    void Start() override;

    Task LoadAsyncOperation();
    // By reference: the caller's frame outlives these (and g++ 12 destroys by-value coroutine
    // arguments twice, GCC bug 100611).
    Task CheckInternet(const std::function<void(bool)>& callback);
    Task CheckURL(const std::string& url, const std::function<void(bool)>& callback);

    // Where the sequence is, for tests and the log.
    enum class Stage { Filling, WaitingForRemote, Probing, LoadingNext, Stuck };
    Stage stage() const { return stage_; }

private:
    void setFill(float f);
    Stage stage_ = Stage::Filling;
};

}  // namespace tv
