#include "combat/FlagMaskScript.h"

#include "platform/core/GameObject.h"

namespace tv {

TV_REFLECT(FlagMaskScript) {
    r.field("activationDelay", &FlagMaskScript::activationDelay);
}

void FlagMaskScript::Start() {
    StartCoroutine(ActivateChildren());
}

Task FlagMaskScript::ActivateChildren() {
    for (size_t i = 0; gameObject().childCount() > 0; i = (i + 1) % gameObject().childCount()) {
        GameObject* frame = gameObject().child(i);
        frame->SetActive(true);
        // A delay of zero would spin without ever yielding the frame.
        if (activationDelay > 0) {
            co_await WaitSeconds(activationDelay);
        } else {
            co_await NextFrame();
        }
        // The frames may have changed while waiting; the one shown is hidden only if still there.
        if (i < gameObject().childCount() && gameObject().child(i) == frame) frame->SetActive(false);
        if (i >= gameObject().childCount()) i = gameObject().childCount() - 1;
    }
}

}  // namespace tv
