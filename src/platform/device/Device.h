#pragma once
// The desktop's facilities the game uses at its edges: showing a notification, opening an address
// with the default handler, the clipboard, sharing. Headless (and in tests) every call is recorded
// instead, so nothing leaves the process. The browser build has its own (DeviceWeb.cpp): the
// Notifications API, a new tab, the Web Share API and the browser's clipboard.
#include <string>
#include <vector>

namespace tv {

enum class ShareResult { Failed, Copied, Shared };

struct DeviceCall {
    std::string what;  // "notify", "open", "clipboard"
    std::vector<std::string> args;
};

class Device {
public:
    Device() = delete;

    static void setHeadless(bool headless);
    static bool headless();
    static const std::vector<DeviceCall>& recorded();
    static void clearRecorded();

    // Through the freedesktop notification service (notify-send or gdbus on the session bus).
    // False, silently, when the desktop has none.
    static bool showNotification(const std::string& title, const std::string& text,
                                 const std::string& iconFile);
    // With xdg-open. Only http and https addresses are opened.
    static bool openAddress(const std::string& url);
    static bool copyToClipboard(const std::string& text);
    // The system's share sheet where there is one (the browser's), else the clipboard.
    static ShareResult shareText(const std::string& title, const std::string& text);

    // The first executable of that name on PATH, or empty.
    static std::string findProgram(const std::string& name);
};

}  // namespace tv
