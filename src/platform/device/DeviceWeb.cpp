// The browser's Device: the Notifications API, a new tab, the Web Share API and the clipboard.
// Each call only starts what the browser finishes later; none of them waits.
#ifdef __EMSCRIPTEN__

#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/device/detail/DeviceRecord.h"

#include <emscripten.h>

namespace tv {
namespace {

// A phone's Chrome has no Notification constructor for pages: the service worker shows it.
// clang-format off
EM_JS(int, tv_js_notify, (const char* title, const char* text), {
    if (typeof Notification == "undefined" || Notification.permission != "granted") return 0;
    var t = UTF8ToString(title);
    var options = {body : UTF8ToString(text), icon : "icons/icon-192.png", tag : "tarvek-front"};
    try {
        new Notification(t, options);
    } catch (e) {
        if (!navigator.serviceWorker) return 0;
        navigator.serviceWorker.ready.then(function(r) { return r.showNotification(t, options); })
            .catch(function(e) { console.warn("tarvek-front: the reminder could not be shown", e); });
    }
    return 1;
});
// clang-format on

// noopener: the page opened gets no handle back to the game's.
// clang-format off
EM_JS(int, tv_js_open, (const char* url), {
    window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
    return 1;
});
// clang-format on

// clang-format off
EM_JS(int, tv_js_copy, (const char* text), {
    var t = UTF8ToString(text);
    var fallback = function() {
        var area = document.createElement("textarea");
        area.value = t;
        area.setAttribute("readonly", "");
        area.style.position = "fixed";
        area.style.opacity = "0";
        document.body.appendChild(area);
        area.select();
        var ok = false;
        try {
            ok = document.execCommand("copy");
        } catch (e) {
        }
        document.body.removeChild(area);
        return ok;
    };
    if (navigator.clipboard && navigator.clipboard.writeText) {
        navigator.clipboard.writeText(t).catch(function() { fallback(); });
        return 1;
    }
    return fallback() ? 1 : 0;
});
// clang-format on

// 1: the share sheet was started. A share the player cancels is no failure; one the browser
// refuses (no gesture left, a type it will not share) falls back to the clipboard.
// clang-format off
EM_JS(int, tv_js_share, (const char* title, const char* text), {
    if (!navigator.share) return 0;
    var data = {title : UTF8ToString(title), text : UTF8ToString(text)};
    if (navigator.canShare && !navigator.canShare(data)) return 0;
    navigator.share(data).catch(function(e) {
        if (e&& e.name == "AbortError") return;
        if (navigator.clipboard && navigator.clipboard.writeText)
            navigator.clipboard.writeText(data.text).catch(function(){});
    });
    return 1;
});
// clang-format on

}  // namespace

std::string Device::findProgram(const std::string&) {
    return {};
}

bool Device::showNotification(const std::string& title, const std::string& text,
                              const std::string& iconFile) {
    if (recordDeviceCall({"notify", {title, text, iconFile}})) return true;
    return tv_js_notify(title.c_str(), text.c_str()) != 0;
}

bool Device::openAddress(const std::string& url) {
    if (!(url.starts_with("https://") || url.starts_with("http://"))) {
        log::warn("device", "not opening '{}': only web addresses are opened", url);
        return false;
    }
    if (recordDeviceCall({"open", {url}})) return true;
    return tv_js_open(url.c_str()) != 0;
}

bool Device::copyToClipboard(const std::string& text) {
    if (recordDeviceCall({"clipboard", {text}})) return true;
    if (tv_js_copy(text.c_str()) == 0) {
        log::warn("device", "the clipboard is not available");
        return false;
    }
    return true;
}

ShareResult Device::shareText(const std::string& title, const std::string& text) {
    if (recordDeviceCall({"share", {title, text}})) return ShareResult::Shared;
    if (tv_js_share(title.c_str(), text.c_str())) return ShareResult::Shared;
    return copyToClipboard(text) ? ShareResult::Copied : ShareResult::Failed;
}

}  // namespace tv

#endif
