#pragma once
// The menu's share, rate, maker's page and privacy policy actions. On the desktop sharing puts the
// text on the clipboard and says so on the screen; addresses open in the default handler.
#include "platform/core/Component.h"

#include <string>

namespace tv {

class ShareAndRate : public Behaviour {
    TV_COMPONENT(ShareAndRate, Behaviour)

public:
    std::string subject = "Let's play Tarvek Front!";
    std::string body;  // empty: this game's store page
    // A text element that shows "Copied to the clipboard" for a moment; optional.
    Ref<GameObject> sharedNotice;

    void Awake() override;
    void OnAndroidTextSharingClick();
    void ShareAndroidScore(std::string score);
    void OniOSTextSharingClick() {}
    void RateUs();
    void GoToUrl();
    void PrivacyPolicy();

    // The text put on the clipboard: subject, then body, as a share sheet would send them.
    static std::string sharedText(const std::string& subject, const std::string& body);

private:
    Task ShareText();
    std::string sharing_;  // the subject being shared
    Task ShowNotice();
};

}  // namespace tv
