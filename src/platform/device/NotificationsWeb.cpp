// The browser asks the player before a page may show notifications, and only answers a request
// made during a tap or a key press: the question waits for the next one, never the page's load.
#ifdef __EMSCRIPTEN__

#include "platform/device/Notifications.h"

#include <emscripten.h>

namespace tv {
namespace {

// 0 pending, 1 allowed, 2 denied. A prompt closed without an answer denies for this run.
// clang-format off
EM_JS(int, tv_js_notify_permission, (), {
    if (typeof Notification == "undefined" || !Notification.requestPermission) return 2;
    if (Notification.permission == "granted") return 1;
    if (Notification.permission == "denied") return 2;
    if (Module.tvNotifyAnswered) return 2;
    if (!Module.tvNotifyAsking) {
        Module.tvNotifyAsking = true;
        var kinds = [ "pointerup", "touchend", "keydown" ];
        var ask = function() {
            kinds.forEach(function(k) { window.removeEventListener(k, ask, true); });
            var answered = function() {
                Module.tvNotifyAnswered = true;
            };
            try {
                var r = Notification.requestPermission(answered);
                if (r && r.then) r.then(answered, answered);
            } catch (e) {
                answered();
            }
        };
        kinds.forEach(function(k) { window.addEventListener(k, ask, true); });
    }
    return 0;
});
// clang-format on

}  // namespace

PermissionStatus Notifications::RequestPermission() {
    switch (tv_js_notify_permission()) {
        case 1:
            return PermissionStatus::Allowed;
        case 2:
            return PermissionStatus::Denied;
        default:
            return PermissionStatus::Pending;
    }
}

}  // namespace tv

#endif
