/*
 * Turns a text script into checked commands and plays them against the running game as injected
 * pointer, key and text input, mixed with waits and checks on the scene, on shown texts and on
 * stored settings. Parsing settles the verbs, argument counts, numbers and key names up front, so
 * the playing code can unpack those values without testing them again. Each frame beforeUpdate
 * passes the current command to step, which answers whether it is complete; a command that spans
 * frames keeps its place in phase_, started_, lastPress_ and point_, and next resets the first
 * three between commands. Time comes from now, which counts frames in a headless run and reads a
 * steady clock otherwise. The first failure records its message and stops the run.
 */
#include "app/ScriptDriver.h"

#include "platform/core/AsciiCase.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/Key.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screenshot.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "settings/StoredKeys.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace tv {
namespace {

// A headless second is sixty calls of beforeUpdate, however fast they really run, so timeouts and
// drags take the same number of frames on any machine.
constexpr double kFrame = 1.0 / 60.0;
constexpr double kClickTimeout = 5;
constexpr double kSceneTimeout = 10;
constexpr double kDragSeconds = 0.5;
// How often click-until presses: as quickly as a player taps a button again and again.
constexpr double kPressEvery = 0.5;
// Longer waits are surely a typo (and would never end in a test).
constexpr double kMaxSeconds = 24 * 3600;

// The argument counts leave out the verb itself and apply after the line has been split by that
// verb's own rule. The usage text is quoted in error messages.
struct Verb {
    const char* name;
    size_t minArgs, maxArgs;
    const char* usage;
};
// A new command needs a row here, or parse refuses it, and also a branch in step, or it fails when
// it is played.
constexpr Verb kVerbs[] = {
    {"click", 1, 1, "click <control>"},
    {"click-until", 2, 3, "click-until <control> <object> [timeout]"},
    {"tap", 2, 2, "tap <x> <y>"},
    {"drag", 4, 5, "drag <x1> <y1> <x2> <y2> [seconds]"},
    {"key", 1, 1, "key <name>"},
    {"type", 1, 1, "type <text>"},
    {"wait", 1, 1, "wait <seconds>"},
    {"wait-scene", 1, 2, "wait-scene <Scene> [timeout]"},
    {"wait-shown", 1, 2, "wait-shown <object> [timeout]"},
    {"expect-key", 1, 2, "expect-key <StoreKey> <value>"},
    {"expect-text", 1, 2, "expect-text <object> <text>"},
    {"print", 1, 1, "print <object>"},
    {"screenshot", 1, 1, "screenshot <file.png>"},
};

// Built once, on first use. The names are stored in lower case because keyNamed lowers what it
// looks up.
const std::map<std::string, Key, std::less<>>& keyNames() {
    static const std::map<std::string, Key, std::less<>> names = [] {
        std::map<std::string, Key, std::less<>> m = {
            {"escape", Key::Escape},       {"back", Key::Escape},   {"return", Key::Return},
            {"enter", Key::Return},        {"space", Key::Space},   {"tab", Key::Tab},
            {"backspace", Key::Backspace}, {"delete", Key::Delete}, {"left", Key::LeftArrow},
            {"right", Key::RightArrow},    {"up", Key::UpArrow},    {"down", Key::DownArrow},
            {"home", Key::Home},           {"end", Key::End},       {"pageup", Key::PageUp},
            {"pagedown", Key::PageDown},   {"f11", Key::F11}};
        // Counts on the Key values for the letters, and likewise for the digits, being
        // consecutive: 'c' is i = 2 and becomes Key::A + 2.
        for (int i = 0; i < 26; ++i) m[std::string(1, char('a' + i))] = Key(int(Key::A) + i);
        for (int i = 0; i < 10; ++i) m[std::string(1, char('0' + i))] = Key(int(Key::Alpha0) + i);
        return m;
    }();
    return names;
}

// Accepts a string only if the whole of it is one finite number: "2.5" passes, while "5s", an
// empty string, "inf" and "nan" give nullopt. The sign is left for the caller to judge.
std::optional<double> number(const std::string& s) {
    double v = 0;
#if __cpp_lib_to_chars >= 201611L
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
#else
    // The browser build's libc++ reads no floating-point from_chars: strtod, held to the same
    // plain form (no spaces, no '+', no hexadecimal).
    if (s.empty() || !(std::isdigit(static_cast<unsigned char>(s[0])) || s[0] == '-' || s[0] == '.') ||
        s.find_first_of("xX") != std::string::npos)
        return std::nullopt;
    char* end = nullptr;
    v = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
#endif
    return v;
}

std::optional<Key> keyNamed(const std::string& name) {
    const auto it = keyNames().find(asciiLower(name));
    if (it == keyNames().end()) return std::nullopt;
    return it->second;
}

// Words split at spaces; the last argument of the commands that take text keeps its spaces.
std::vector<std::string> words(const std::string& line, size_t keepRestFrom) {
    // keepRestFrom is the index of the word that takes the rest of the line, trimmed at both ends.
    // With 2, "expect-text Title New game" gives "expect-text", "Title" and "New game"; with 1,
    // "click Item 2: Germany" gives "click" and "Item 2: Germany". Runs of spaces inside the kept
    // part survive.
    std::vector<std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace((unsigned char)line[i])) ++i;
        if (i >= line.size()) break;
        if (out.size() == keepRestFrom) {
            size_t end = line.size();
            while (end > i && std::isspace((unsigned char)line[end - 1])) --end;
            out.push_back(line.substr(i, end - i));
            break;
        }
        size_t j = i;
        while (j < line.size() && !std::isspace((unsigned char)line[j])) ++j;
        out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

// A rectangle at (100, 50) of size 80 x 20 gives (140, 60). One without area gives nullopt, which
// the click commands treat as not yet pressable, so they keep waiting instead of pressing a
// corner.
std::optional<Vec2> middleOf(const GameObject& go) {
    const auto* rect = go.GetComponent<RectTransform>();
    if (!rect) return std::nullopt;
    const Rect& r = rect->screenRect();
    if (r.width <= 0 || r.height <= 0) return std::nullopt;
    return Vec2{r.x + r.width / 2, r.y + r.height / 2};
}

}  // namespace

// The object's own text wins; otherwise the direct children are tried in order, skipping inactive
// ones, and deeper descendants are not searched. The result points into the scene, so it is used
// at once and not kept across frames.
const Text* textOf(const GameObject& go) {
    if (const Text* t = go.GetComponent<Text>()) return t;
    for (const GameObject* c : go.children()) {
        if (!c->activeInHierarchy()) continue;
        if (const Text* t = c->GetComponent<Text>()) return t;
    }
    return nullptr;
}

std::optional<std::vector<ScriptCommand>> ScriptDriver::parse(const std::string& text,
                                                              const std::string& file, std::string& error) {
    // Stops at the first bad line and returns none of the commands, so a mistake near the end is
    // reported before anything has been played.
    std::vector<ScriptCommand> out;
    std::istringstream in(text);
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
        // Blank and comment lines count too, so the number in a message matches what an editor
        // shows.
        ++lineNo;
        // getline leaves the '\r' of a CRLF file in place, and an otherwise blank line would then
        // not be skipped below.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        // Split at each space just to learn the verb, since the verb decides how the line is
        // really split further down; 99 is simply more words than a command takes.
        const auto head = words(line, 99);
        const Verb* verb = nullptr;
        for (const Verb& v : kVerbs) {
            if (head[0] == v.name) verb = &v;
        }
        auto bad = [&](const std::string& why) {
            error = fmt::format("{}:{}: {}", file, lineNo, why);
            return std::nullopt;
        };
        if (!verb) return bad(fmt::format("unknown command '{}'", head[0]));
        // expect-key and expect-text keep spaces in their value; a control's name and typed text may hold
        // spaces too (a drop-down's "Item 2: Germany").
        const bool textual = head[0] == "expect-key" || head[0] == "expect-text";
        const bool whole = head[0] == "click" || head[0] == "type";
        auto all = words(line, textual ? 2 : whole ? 1 : 99);
        ScriptCommand c{lineNo, all[0], {all.begin() + 1, all.end()}};
        if (c.args.size() < verb->minArgs || c.args.size() > verb->maxArgs)
            return bad(fmt::format("expected {}", verb->usage));
        if (c.verb == "tap" || c.verb == "drag" || c.verb == "wait" ||
            (c.verb.starts_with("wait-") && c.args.size() == 2)) {
            // For the wait- commands the first argument is a name, so checking starts at the
            // second, the timeout. Coordinates may go up to 100 times kMaxSeconds, that is
            // 8,640,000, while waits and the fifth argument of drag (i == 4, its seconds) are held
            // to kMaxSeconds. Negative numbers are refused throughout.
            for (size_t i = c.verb.starts_with("wait-") ? 1 : 0; i < c.args.size(); ++i) {
                const auto v = number(c.args[i]);
                if (!v || *v < 0 || *v > kMaxSeconds * 100)
                    return bad(fmt::format("'{}' is not a number (expected {})", c.args[i], verb->usage));
                if ((c.verb.starts_with("wait") || i == 4) && *v > kMaxSeconds)
                    return bad(fmt::format("{} s is longer than a day", c.args[i]));
            }
        }
        // Handled apart from the loop above because its timeout comes third, after two names.
        if (c.verb == "click-until" && c.args.size() == 3) {
            const auto v = number(c.args[2]);
            if (!v || *v < 0)
                return bad(fmt::format("'{}' is not a number (expected {})", c.args[2], verb->usage));
            if (*v > kMaxSeconds) return bad(fmt::format("{} s is longer than a day", c.args[2]));
        }
        if (c.verb == "key" && !keyNamed(c.args[0])) return bad(fmt::format("unknown key '{}'", c.args[0]));
        if (c.verb == "expect-key") {
            if (!storedKeyType(c.args[0])) {
                const std::string near = nearestStoredKey(c.args[0]);
                return bad(fmt::format("'{}' is not a key of the game{}", c.args[0],
                                       near.empty() ? "" : fmt::format(" (did you mean '{}'?)", near)));
            }
            // A value left out becomes an empty string, so step can read args[1] without checking.
            // An empty value also skips the refusal below, so a script can expect a key to read as
            // empty whatever its type.
            if (c.args.size() == 1) c.args.emplace_back();
            if (const std::string why = checkStoredSetting(c.args[0], c.args[1]);
                !why.empty() && !c.args[1].empty())
                return bad(why);
        }
        if (c.verb == "expect-text" && c.args.size() == 1) c.args.emplace_back();
        out.push_back(std::move(c));
    }
    return out;
}

// The error is set on both ways out with nullopt: here when the file cannot be opened, in parse
// when a line is refused.
std::optional<ScriptDriver> ScriptDriver::load(const std::string& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = fmt::format("cannot read the script '{}'", file);
        return std::nullopt;
    }
    std::stringstream all;
    all << in.rdbuf();
    auto commands = parse(all.str(), file, error);
    if (!commands) return std::nullopt;
    return ScriptDriver(std::move(*commands), file);
}

// Commands are taken as parse leaves them. step dereferences the results of number and keyNamed
// and indexes args directly, so a hand-built list has to meet the same rules.
ScriptDriver::ScriptDriver(std::vector<ScriptCommand> commands, std::string file)
    : commands_(std::move(commands)), file_(std::move(file)) {}

// The render system is borrowed, so it must outlive its use here. Until one is set, a screenshot
// command fails.
void ScriptDriver::setRender(RenderSystem* render, int width, int height) {
    render_ = render;
    width_ = width;
    height_ = height;
}

// Only differences between two readings are used, so where the clock starts does not matter, but
// switching between headless and wall time in mid-command would mix two scales.
double ScriptDriver::now() const {
    if (headless_) return double(frames_) * kFrame;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
}

// Does not interrupt the caller. It sets finished_, which beforeUpdate tests right after step, so
// whatever a failing command returns, it is not logged as done and no later command starts.
void ScriptDriver::fail(const ScriptCommand& c, const std::string& message) {
    failed_ = finished_ = true;
    failure_ = fmt::format("{}:{}: {}: {}", file_, c.line, c.verb, message);
    log::error("script", "{}", failure_);
}

// A negative started_ means not yet begun; beforeUpdate sets the start when the command first
// runs. The far past in lastPress_ lets the first press of click-until go out without waiting for
// kPressEvery.
void ScriptDriver::next() {
    ++at_;
    started_ = -1;
    phase_ = 0;
    lastPress_ = -1e9;
}

void ScriptDriver::beforeUpdate(World& world) {
    ++frames_;
    if (finished_) return;
    // A command that ends this frame lets the next begin in the same frame, unless it pressed something.
    while (at_ < commands_.size() && !finished_) {
        // The reference stays good after next() below, since that only moves at_ and leaves the
        // list alone.
        const ScriptCommand& c = commands_[at_];
        if (started_ < 0) started_ = now();
        if (!step(world, c) || finished_) return;
        log::info("script", "{}:{}: {} done", file_, c.line, c.verb);
        next();
        if (c.verb == "click" || c.verb == "tap" || c.verb == "key" || c.verb == "drag" || c.verb == "type")
            return;
    }
    // A script that ends in a click gets here one frame later, because the loop returns after
    // input, so the game has a frame to act on the release before the run counts as finished. An
    // empty script finishes on its first frame.
    if (at_ >= commands_.size() && !finished_) {
        finished_ = true;
        log::info("script", "{}: every command passed", file_);
    }
}

// True once the command is complete.
bool ScriptDriver::step(World& world, const ScriptCommand& c) {
    const double elapsed = now() - started_;
    if (c.verb == "click") return click(world, c);
    if (c.verb == "click-until") return clickUntil(world, c);
    if (c.verb == "tap") {
        const Vec2 p{float(*number(c.args[0])), float(*number(c.args[1]))};
        // The press and the release go out on different frames, so the game has a frame with the
        // pointer down between them. The key command below works the same way.
        if (phase_ == 0) {
            Input::injectPointer(PointerAction::Move, p);
            Input::injectPointer(PointerAction::Down, p);
            phase_ = 1;
            return false;
        }
        Input::injectPointer(PointerAction::Up, p);
        return true;
    }
    if (c.verb == "drag") return drag(c);
    if (c.verb == "type") {
        Input::injectText(c.args[0]);
        return true;
    }
    if (c.verb == "key") {
        const Key k = *keyNamed(c.args[0]);
        if (phase_ == 0) {
            Input::injectKey(k, true);
            phase_ = 1;
            return false;
        }
        Input::injectKey(k, false);
        return true;
    }
    // Frame times are multiples of 1/60 and their difference may fall a hair short of the target.
    // The small allowance keeps "wait 0.5" at 30 frames instead of 31.
    if (c.verb == "wait") return elapsed >= *number(c.args[0]) - 1e-9;
    if (c.verb == "wait-scene") {
        // Success is tested before the timeout, so a scene that becomes active on the very frame
        // the time runs out still passes. wait-shown keeps the same order.
        if (world.activeSceneName() == c.args[0]) return true;
        const double timeout = c.args.size() > 1 ? *number(c.args[1]) : kSceneTimeout;
        if (elapsed > timeout)
            fail(c, fmt::format("scene '{}' not reached within {} s (the active scene is '{}')", c.args[0],
                                timeout, world.activeSceneName()));
        return false;
    }
    if (c.verb == "wait-shown") {
        if (GameObject* go = world.Find(c.args[0]); go && go->activeInHierarchy()) return true;
        const double timeout = c.args.size() > 1 ? *number(c.args[1]) : kSceneTimeout;
        if (elapsed > timeout)
            fail(c, fmt::format("'{}' not shown within {} s in scene '{}'", c.args[0], timeout,
                                world.activeSceneName()));
        return false;
    }
    // The expect commands compare once, exactly, and do not wait. A value that takes time to
    // appear needs a wait command before them.
    if (c.verb == "expect-key") {
        const std::string& key = c.args[0];
        const std::string got = storedSettingText(key);
        if (got != c.args[1]) fail(c, fmt::format("\"{}\" is '{}', expected '{}'", key, got, c.args[1]));
        return true;
    }
    if (c.verb == "expect-text") {
        GameObject* go = world.Find(c.args[0]);
        const Text* t = go ? textOf(*go) : nullptr;
        if (!t) {
            fail(c, fmt::format("no shown object '{}' with a text", c.args[0]));
        } else if (t->text != c.args[1]) {
            fail(c, fmt::format("'{}' reads '{}', expected '{}'", c.args[0], t->text, c.args[1]));
        }
        return true;
    }
    if (c.verb == "print") {
        GameObject* go = world.Find(c.args[0]);
        const Text* t = go ? textOf(*go) : nullptr;
        if (!t) {
            fail(c, fmt::format("no shown object '{}' with a text", c.args[0]));
        } else {
            log::info("script", "'{}' reads '{}'", c.args[0], t->text);
        }
        return true;
    }
    if (c.verb == "screenshot") return screenshot(world, c);
    // parse lets no unknown verb through, so this catches a verb that was added to kVerbs without
    // a branch above.
    fail(c, "not a command");
    return true;
}

// phase_ is 0 while the control is not ready, 2 when it was ready on the previous frame and 1
// while the pointer is down. A control that is ready at once is therefore seen on the first frame,
// pressed on the second and released on the third.
bool ScriptDriver::click(World& world, const ScriptCommand& c) {
    if (phase_ == 1) {
        // Releases at the remembered point without looking the control up again, as the press may
        // have moved, hidden or destroyed it.
        Input::injectPointer(PointerAction::Up, point_);
        return true;
    }
    GameObject* go = world.Find(c.args[0]);
    // Any control a player presses: a button, a toggle (a drop-down's option), a drop-down, a text field.
    const Selectable* button = go ? go->GetComponent<Selectable>() : nullptr;
    const bool ready =
        button && go->activeInHierarchy() && button->isActiveAndEnabled() && button->IsInteractable();
    const auto at = ready ? middleOf(*go) : std::nullopt;
    // Seen on two frames running, so that the layout has placed a control that was just shown.
    if (at && phase_ == 2) {
        point_ = *at;
        Input::injectPointer(PointerAction::Move, point_);
        Input::injectPointer(PointerAction::Down, point_);
        phase_ = 1;
        return false;
    }
    // A control that stops being ready drops back to 0 and must again be seen on two frames
    // running.
    phase_ = at ? 2 : 0;
    if (now() - started_ > kClickTimeout) {
        const char* why = !go       ? "not found (or not shown)"
                          : !button ? "is not a control"
                                    : "is not interactable";
        fail(c, fmt::format("control '{}' {} in scene '{}' after {} s", c.args[0], why,
                            world.activeSceneName(), kClickTimeout));
    }
    return false;
}

bool ScriptDriver::clickUntil(World& world, const ScriptCommand& c) {
    // The release comes before the test for the object, so the command cannot end with the pointer
    // still down when the press itself brought the object up.
    if (phase_ == 1) {
        Input::injectPointer(PointerAction::Up, point_);
        phase_ = 0;
        return false;
    }
    if (GameObject* until = world.Find(c.args[1]); until && until->activeInHierarchy()) return true;
    const double timeout = c.args.size() > 2 ? *number(c.args[2]) : kSceneTimeout;
    // Counted from the start of the command, not from the last press, so repeated presses do not
    // extend it.
    if (now() - started_ > timeout) {
        fail(c, fmt::format("'{}' not shown within {} s in scene '{}'", c.args[1], timeout,
                            world.activeSceneName()));
        return false;
    }
    if (now() - lastPress_ < kPressEvery) return false;
    // A control that cannot be pressed now (waiting for power, say) is simply tried again.
    GameObject* go = world.Find(c.args[0]);
    const Selectable* control = go ? go->GetComponent<Selectable>() : nullptr;
    if (!control || !go->activeInHierarchy() || !control->isActiveAndEnabled() || !control->IsInteractable())
        return false;
    const auto at = middleOf(*go);
    if (!at) return false;
    point_ = *at;
    lastPress_ = now();
    Input::injectPointer(PointerAction::Move, point_);
    Input::injectPointer(PointerAction::Down, point_);
    phase_ = 1;
    return false;
}

bool ScriptDriver::drag(const ScriptCommand& c) {
    const Vec2 from{float(*number(c.args[0])), float(*number(c.args[1]))};
    const Vec2 to{float(*number(c.args[2])), float(*number(c.args[3]))};
    const double seconds = c.args.size() > 4 ? *number(c.args[4]) : kDragSeconds;
    if (phase_ == 0) {
        Input::injectPointer(PointerAction::Move, from);
        Input::injectPointer(PointerAction::Down, from);
        phase_ = 1;
        return false;
    }
    // The position follows elapsed time, not a count of steps: 0.25 s into a 0.5 s drag t is 0.5
    // and the pointer is halfway. With 0 seconds t is 1 at once, which also avoids dividing by
    // zero, and the drag ends on the frame after the press.
    const double t = seconds > 0 ? std::clamp((now() - started_) / seconds, 0.0, 1.0) : 1.0;
    const Vec2 p = from + (to - from) * float(t);
    Input::injectPointer(PointerAction::Move, p);
    if (t < 1) return false;
    // Released at the exact target, after the last move has brought the pointer there, so rounding
    // in the interpolation does not shift the drop point.
    Input::injectPointer(PointerAction::Up, to);
    return true;
}

bool ScriptDriver::screenshot(World& world, const ScriptCommand& c) {
    RenderBackend* target = render_ ? render_->backend() : nullptr;
    if (!target) {
        fail(c, "nothing to draw with");
        return true;
    }
    // Draws the world anew into the backend before saving, so the picture shows the state at this
    // command and not whatever the target held before.
    render_->render(world, *target);
    if (!savePng(*target, c.args[0])) fail(c, fmt::format("cannot write '{}'", c.args[0]));
    return true;
}

}  // namespace tv
