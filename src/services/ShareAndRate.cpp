/*
 * Carries out the menu's share, rate and link actions. The two sharing calls store a subject in
 * sharing_ and start ShareText(), which joins it with the body and, if the text went to the
 * clipboard, starts ShowNotice(). The other actions open an address read from ServiceAddresses at
 * the moment of the click.
 */
#include "services/ShareAndRate.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/store/SettingsStore.h"
#include "services/ServiceAddresses.h"

namespace tv {

namespace {
constexpr float kNoticeSeconds = 2.0f;
}

TV_REFLECT(ShareAndRate) {
    r.field("subject", &ShareAndRate::subject);
    r.field("body", &ShareAndRate::body);
    r.field("sharedNotice", &ShareAndRate::sharedNotice);
    r.op("OnAndroidTextSharingClick", &ShareAndRate::OnAndroidTextSharingClick);
    r.op("ShareAndroidScore", &ShareAndRate::ShareAndroidScore);
    r.op("OniOSTextSharingClick", &ShareAndRate::OniOSTextSharingClick);
    r.op("RateUs", &ShareAndRate::RateUs);
    r.op("GoToUrl", &ShareAndRate::GoToUrl);
    r.op("PrivacyPolicy", &ShareAndRate::PrivacyPolicy);
}

void ShareAndRate::Awake() {
    // A body set in the scene wins; only an empty one takes the store address, and it does so
    // once, so a later change of the address is not seen here.
    if (body.empty()) body = ServiceAddresses::current().storeWeb;
}

std::string ShareAndRate::sharedText(const std::string& subject, const std::string& body) {
    return subject + "\n" + body;
}

void ShareAndRate::OnAndroidTextSharingClick() {
    // Must be set before the coroutine starts, because ShareText() reads the member and takes no
    // argument.
    sharing_ = subject;
    StartCoroutine(ShareText());
}

void ShareAndRate::ShareAndroidScore(std::string score) {
    sharing_ = "My Score: " + score + " - TarvekFront on Android";
    StartCoroutine(ShareText());
}

Task ShareAndRate::ShareText() {
    co_await EndOfFrame();
    // The browser's share sheet is the chooser; where there is none, the clipboard and a notice.
    switch (Device::shareText("Share Via", sharedText(sharing_, body))) {
        case ShareResult::Copied:
            log::info("services", "Share Via: copied to the clipboard");
            StartCoroutine(ShowNotice());
            break;
        case ShareResult::Shared:
            log::info("services", "Share Via: the share sheet");
            break;
        case ShareResult::Failed:
            break;
    }
}

Task ShareAndRate::ShowNotice() {
    GameObject* notice = sharedNotice.get();
    if (!notice) co_return;
    notice->SetActive(true);
    // Counted in real time, so that the notice also goes away while game time stands still.
    co_await WaitSecondsRealtime(kNoticeSeconds);
    // Looked up again, since the notice may have been destroyed during the two seconds.
    if (GameObject* n = sharedNotice.get()) n->SetActive(false);
}

void ShareAndRate::RateUs() {
    // Records the click, not a rating: nothing comes back from the opened page.
    SettingsStore::SetInt("Rated", 1);
    Device::openAddress(ServiceAddresses::current().storeRate);
}

void ShareAndRate::GoToUrl() {
    Device::openAddress(ServiceAddresses::current().makerPage);
}

void ShareAndRate::PrivacyPolicy() {
    Device::openAddress(ServiceAddresses::current().privacyPolicy);
}

}  // namespace tv
