/*
 * Passes notifications, web addresses and clipboard text to the desktop, or merely records them
 * while headless. Requests go through recordDeviceCall first, and its true result ends the call as
 * a success. Headless is the starting state, so setHeadless(false) must come before anything can
 * reach the desktop. Notifications and addresses are handed to helper programs found on PATH,
 * while the clipboard goes through SDL and also serves shareText. Under Emscripten only the
 * headless switch and the recording are built from here.
 */
#include "platform/device/Device.h"

#include "platform/core/Log.h"
#include "platform/device/detail/DeviceRecord.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>

#ifndef __EMSCRIPTEN__
#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>
#include <thread>

// POSIX leaves this declaration to the program; spawn uses it to give the child our environment.
extern char** environ;
#endif

namespace tv {
namespace {

struct State {
    // Guards both the flag and the list of recorded calls.
    std::mutex mutex;
    bool headless = true;  // until the app says there is a desktop
    std::vector<DeviceCall> recorded;
};

State& state() {
    // Created on first use, so it is ready even for calls made while other static objects are
    // being initialised.
    static State s;
    return s;
}

}  // namespace

// False means the caller must do the real work. The flag is tested and the call stored under one
// lock, so setHeadless can't switch modes in between.
bool recordDeviceCall(DeviceCall call) {
    std::lock_guard lock(state().mutex);
    if (!state().headless) return false;
    state().recorded.push_back(std::move(call));
    return true;
}

#ifndef __EMSCRIPTEN__
namespace {

// Runs a program with its arguments as they are: no shell ever sees them. The child is reaped by
// a thread of its own so that a slow handler does not hold up the frame.
bool spawn(const std::string& program, const std::vector<std::string>& args) {
    // Holds pointers into the caller's strings, which outlive the posix_spawn call. The
    // const_casts only satisfy its signature, and the list must end with a null pointer.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn doesn't search PATH, hence the full paths from findProgram. True means the child
    // was started, not that it succeeded: its exit status is dropped.
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
    // The pid is captured by value because the detached thread outlives this call. Without the
    // wait, each finished child would remain a zombie.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

bool hasSessionBus() {
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    return bus && *bus;
}

// GVariant text of a string, for gdbus.
std::string variantString(const std::string& s) {
    // gdbus parses its arguments as GVariant text, so quotes and backslashes need escaping: it's
    // becomes 'it\'s'.
    std::string out = "'";
    for (char c : s) {
        if (c == '\'' || c == '\\') out += '\\';
        out += c;
    }
    return out + "'";
}

}  // namespace
#endif

void Device::setHeadless(bool headless) {
    std::lock_guard lock(state().mutex);
    state().headless = headless;
}

bool Device::headless() {
    std::lock_guard lock(state().mutex);
    return state().headless;
}

const std::vector<DeviceCall>& Device::recorded() {
    return state().recorded;
}

void Device::clearRecorded() {
    std::lock_guard lock(state().mutex);
    state().recorded.clear();
}

#ifndef __EMSCRIPTEN__
// Returns the first match in PATH order, or an empty string. Empty entries, which by custom mean
// the current directory, are skipped.
std::string Device::findProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (!path) return {};
    std::stringstream dirs(path);
    for (std::string dir; std::getline(dirs, dir, ':');) {
        if (dir.empty()) continue;
        const std::filesystem::path candidate = std::filesystem::path(dir) / name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    return {};
}

// Tries notify-send first and falls back to gdbus. True means recorded or started; nothing tells
// whether the notification was shown.
bool Device::showNotification(const std::string& title, const std::string& text,
                              const std::string& iconFile) {
    if (recordDeviceCall({"notify", {title, text, iconFile}})) return true;
    if (!hasSessionBus()) return false;
    if (const std::string notify = findProgram("notify-send"); !notify.empty()) {
        std::vector<std::string> args{"--app-name=Tarvek Front"};
        if (!iconFile.empty()) args.push_back("--icon=" + iconFile);
        // Ends the options, so a title that begins with a dash is still taken as text.
        args.push_back("--");
        args.push_back(title);
        args.push_back(text);
        return spawn(notify, args);
    }
    if (const std::string gdbus = findProgram("gdbus"); !gdbus.empty()) {
        // The arguments follow the order of the Notify method: 0 replaces no earlier notification,
        // and -1 leaves the display time to the server.
        return spawn(gdbus,
                     {"call", "--session", "--dest", "org.freedesktop.Notifications", "--object-path",
                      "/org/freedesktop/Notifications", "--method", "org.freedesktop.Notifications.Notify",
                      variantString("Tarvek Front"), "0", variantString(iconFile), variantString(title),
                      variantString(text), "[]", "{}", "-1"});
    }
    return false;
}

bool Device::openAddress(const std::string& url) {
    if (!(url.starts_with("https://") || url.starts_with("http://"))) {
        log::warn("device", "not opening '{}': only web addresses are opened", url);
        return false;
    }
    if (recordDeviceCall({"open", {url}})) return true;
    const std::string opener = findProgram("xdg-open");
    if (opener.empty()) {
        log::info("device", "no xdg-open here to open {}", url);
        return false;
    }
    // "--" is not understood by xdg-open; the scheme check above keeps the address from being
    // taken for an option.
    return spawn(opener, {url});
}

bool Device::copyToClipboard(const std::string& text) {
    if (recordDeviceCall({"clipboard", {text}})) return true;
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        log::warn("device", "the clipboard is not available: {}", SDL_GetError());
        return false;
    }
    return true;
}

// The first argument is ignored. While headless the recorded clipboard call counts as a success,
// so the result is Copied.
ShareResult Device::shareText(const std::string&, const std::string& text) {
    return copyToClipboard(text) ? ShareResult::Copied : ShareResult::Failed;
}
#endif

}  // namespace tv
