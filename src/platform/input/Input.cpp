/*
 * Turns SDL events and injected ones into per-frame input state that game code polls.
 * handleEvent() and the inject methods append to one queue; beginFrame() clears the last frame's
 * edges, then applies queued events in order through the apply() overloads, stopping at one that
 * has to wait. So a query sees nothing of an event until a later beginFrame(), and edge flags last
 * one frame. The first finger down also drives the pointer and button 0, so code written for the
 * mouse works with touch. Positions are in drawing-surface pixels, y up.
 */
#include "platform/input/Input.h"

#include "platform/input/TouchFilter.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <deque>
#include <variant>

namespace tv {
namespace {

constexpr int kButtons = 3;
constexpr float kMouseSensitivity = 0.1f;

struct PointerEvent {
    PointerAction action;
    Vec2 position;
    int button;
};
struct ScrollEvent {
    Vec2 delta;
};
struct TouchEvent {
    int fingerId;
    TouchPhase phase;
    Vec2 position;
};
struct KeyEvent {
    Key key;
    bool down;
    bool repeat;
};
struct TextEvent {
    std::string text;
};
using Event = std::variant<PointerEvent, ScrollEvent, TouchEvent, KeyEvent, TextEvent>;

// held and keys are levels that last until a release; down, up, keysDown and keysUp are edges that
// beginFrame() clears. The queue may carry events over from one frame to the next.
struct State {
    std::deque<Event> queue;
    Vec2 screen{1920, 1080};

    Vec2 pointer{0, 0};
    Vec2 pointerDelta{0, 0};
    bool mousePresent = false;
    std::array<bool, kButtons> held{}, down{}, up{};
    Vec2 scroll{0, 0};
    int pointerTouch = -1;  // the finger that drives the pointer, or -1

    std::vector<Touch> touches;  // in the order the fingers went down

    std::bitset<size_t(Key::Count)> keys, keysDown, keysUp;
    std::string typed;
    std::vector<TextEdit> edits;
};

State& state() {
    static State s;
    return s;
}

Touch* findTouch(int fingerId) {
    for (Touch& t : state().touches) {
        if (t.fingerId == fingerId) return &t;
    }
    return nullptr;
}

bool live(const Touch& t) {
    return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
}

// An event that would undo something begun this frame waits for the next frame, so a press and
// its release injected together are seen as two frames, as a player's hand would make them.
bool mustWait(const Event& ev) {
    State& s = state();
    // With Down and Up queued together, the first frame has down and held true, and the Up stays
    // at the front until the next beginFrame() has cleared down.
    if (auto* p = std::get_if<PointerEvent>(&ev)) {
        return p->action == PointerAction::Up && p->button >= 0 && p->button < kButtons && s.down[p->button];
    }
    if (auto* t = std::get_if<TouchEvent>(&ev)) {
        const Touch* known = findTouch(t->fingerId);
        return known && known->phase == TouchPhase::Began &&
               (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled);
    }
    if (auto* k = std::get_if<KeyEvent>(&ev)) return !k->down && s.keysDown[size_t(k->key)];
    return false;
}

// Sets an edge only when the level really changes: a second press while held gives no new down,
// and a release without a press gives no up.
void pressButton(int button, bool pressed) {
    State& s = state();
    if (button < 0 || button >= kButtons) return;
    if (pressed && !s.held[button]) s.down[button] = true;
    if (!pressed && s.held[button]) s.up[button] = true;
    s.held[button] = pressed;
}

void apply(const PointerEvent& e) {
    State& s = state();
    s.mousePresent = true;
    s.pointer = e.position;
    if (e.action != PointerAction::Move) pressButton(e.button, e.action == PointerAction::Down);
}

void apply(const ScrollEvent& e) {
    state().scroll += e.delta;
}

void apply(const TouchEvent& e) {
    State& s = state();
    Touch* t = findTouch(e.fingerId);
    if (e.phase == TouchPhase::Began) {
        if (t && live(*t)) return;
        // The finger ended earlier in this same frame and its entry has not been swept yet;
        // reusing it keeps one entry per finger id.
        if (t) {
            *t = Touch{e.fingerId, e.position, {0, 0}, TouchPhase::Began};
        } else {
            s.touches.push_back(Touch{e.fingerId, e.position, {0, 0}, TouchPhase::Began});
        }
        // Only one finger drives the pointer. A second finger is listed in touches but leaves the
        // pointer and button 0 alone.
        if (s.pointerTouch < 0) {
            s.pointerTouch = e.fingerId;
            s.pointer = e.position;
            pressButton(0, true);
        }
        return;
    }
    // Moves and ends of a finger with no live touch are dropped, for instance one still down when
    // reset() emptied the list.
    if (!t || !live(*t)) return;
    t->deltaPosition += e.position - t->position;
    t->position = e.position;
    if (e.phase == TouchPhase::Moved || e.phase == TouchPhase::Stationary) {
        // Began survives a move in the same frame, so the reader still sees the start and
        // mustWait() still holds back the end.
        if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
    } else {
        t->phase = e.phase;
    }
    if (s.pointerTouch == e.fingerId) {
        s.pointer = e.position;
        // The pointer stays where the finger left it. Another finger still down does not take
        // over; the next one to go down does.
        if (!live(*t)) {
            pressButton(0, false);
            s.pointerTouch = -1;
        }
    }
}

void apply(const KeyEvent& e) {
    State& s = state();
    if (e.key == Key::None || e.key >= Key::Count) return;
    const size_t k = size_t(e.key);
    if (e.down) {
        if (!s.keys[k]) s.keysDown[k] = true;
        s.keys[k] = true;
        const bool ctrl = s.keys[size_t(Key::LeftControl)] || s.keys[size_t(Key::RightControl)];
        const bool shift = s.keys[size_t(Key::LeftShift)] || s.keys[size_t(Key::RightShift)];
        // Pushed for auto-repeats too, so a held Backspace gives one edit per repeat, although
        // keysDown is set only by the first press. The modifiers are read as they stand at this
        // point in the queue, not at the end of the frame.
        s.edits.push_back(TextEdit{"", e.key, ctrl, shift});
    } else {
        if (s.keys[k]) s.keysUp[k] = true;
        s.keys[k] = false;
    }
}

void apply(const TextEvent& e) {
    State& s = state();
    s.typed += e.text;
    s.edits.push_back(TextEdit{e.text, Key::None, false, false});
}

Key fromKeycode(SDL_Keycode k) {
    // Offsets carry over: SDLK_c is two past SDLK_a and becomes two past Key::A. This needs the
    // letters, digits and function keys of Key to be contiguous and in the same order.
    if (k >= SDLK_a && k <= SDLK_z) return Key(int(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return Key(int(Key::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return Key(int(Key::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:  // the phone's back button is the desktop's Escape
            return Key::Escape;
        case SDLK_RETURN:
            return Key::Return;
        case SDLK_KP_ENTER:
            return Key::KeypadEnter;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_LEFT:
            return Key::LeftArrow;
        case SDLK_RIGHT:
            return Key::RightArrow;
        case SDLK_UP:
            return Key::UpArrow;
        case SDLK_DOWN:
            return Key::DownArrow;
        case SDLK_HOME:
            return Key::Home;
        case SDLK_END:
            return Key::End;
        case SDLK_PAGEUP:
            return Key::PageUp;
        case SDLK_PAGEDOWN:
            return Key::PageDown;
        case SDLK_LSHIFT:
            return Key::LeftShift;
        case SDLK_RSHIFT:
            return Key::RightShift;
        case SDLK_LCTRL:
            return Key::LeftControl;
        case SDLK_RCTRL:
            return Key::RightControl;
        case SDLK_LALT:
            return Key::LeftAlt;
        case SDLK_RALT:
            return Key::RightAlt;
        default:
            return Key::None;
    }
}

// Window coordinates (points, y down) to drawing-surface pixels (y up); they differ on high-DPI screens.
Vec2 fromWindow(uint32_t windowId, int x, int y) {
    // Also refreshes the stored screen size, which the y flip and later touch events use. With an
    // 800x600 window and a 1600x1200 output both scales are 2, so window point (100, 50) becomes
    // (200, 1100). An unknown window keeps scale 1 and the last size.
    State& s = state();
    float sx = 1, sy = 1;
    if (SDL_Window* w = SDL_GetWindowFromID(windowId)) {
        int ww = 0, wh = 0, pw = 0, ph = 0;
        SDL_GetWindowSize(w, &ww, &wh);
        if (SDL_Renderer* r = SDL_GetRenderer(w); r && SDL_GetRendererOutputSize(r, &pw, &ph) == 0) {
            if (ww > 0 && wh > 0) sx = float(pw) / float(ww), sy = float(ph) / float(wh);
            s.screen = {float(pw), float(ph)};
        } else if (ww > 0 && wh > 0) {
            s.screen = {float(ww), float(wh)};
        }
    }
    return {float(x) * sx, s.screen.y - float(y) * sy};
}

// SDL numbers the middle button 2 and the right one 3; here right is 1 and middle 2. Other buttons
// give -1, which handleEvent() drops.
int buttonIndex(uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

}  // namespace

Vec3 Input::mousePosition() {
    return Vec3(state().pointer, 0);
}
bool Input::mousePresent() {
    return state().mousePresent;
}

bool Input::GetMouseButton(int button) {
    return button >= 0 && button < kButtons && state().held[button];
}
bool Input::GetMouseButtonDown(int button) {
    return button >= 0 && button < kButtons && state().down[button];
}
bool Input::GetMouseButtonUp(int button) {
    return button >= 0 && button < kButtons && state().up[button];
}
Vec2 Input::mouseScrollDelta() {
    return state().scroll;
}

float Input::GetAxis(std::string_view axis) {
    const State& s = state();
    // Opposite keys cancel: LeftArrow with D held gives 1 - 1 = 0. The result is -1, 0 or 1, with
    // no smoothing.
    const auto pair = [&](Key neg1, Key neg2, Key pos1, Key pos2) {
        const bool neg = s.keys[size_t(neg1)] || s.keys[size_t(neg2)];
        const bool pos = s.keys[size_t(pos1)] || s.keys[size_t(pos2)];
        return float(int(pos) - int(neg));
    };
    if (axis == "Mouse X") return s.pointerDelta.x * kMouseSensitivity;
    if (axis == "Mouse Y") return s.pointerDelta.y * kMouseSensitivity;
    if (axis == "Mouse ScrollWheel") return s.scroll.y * kMouseSensitivity;
    if (axis == "Horizontal") return pair(Key::LeftArrow, Key::A, Key::RightArrow, Key::D);
    if (axis == "Vertical") return pair(Key::DownArrow, Key::S, Key::UpArrow, Key::W);
    return 0;
}

int Input::touchCount() {
    return int(state().touches.size());
}

Touch Input::GetTouch(int index) {
    const auto& t = state().touches;
    return index >= 0 && index < int(t.size()) ? t[size_t(index)] : Touch{};
}

bool Input::GetKey(Key key) {
    return key < Key::Count && state().keys[size_t(key)];
}
bool Input::GetKeyDown(Key key) {
    return key < Key::Count && state().keysDown[size_t(key)];
}
bool Input::GetKeyUp(Key key) {
    return key < Key::Count && state().keysUp[size_t(key)];
}
// Mouse buttons count as keys here, and so does the first finger, since it presses button 0.
// Auto-repeats do not.
bool Input::anyKeyDown() {
    const State& s = state();
    return s.keysDown.any() || std::any_of(s.down.begin(), s.down.end(), [](bool b) { return b; });
}

// A reference into the live state: the next beginFrame() empties it, so copy what must last
// longer.
const std::string& Input::inputString() {
    return state().typed;
}
const std::vector<TextEdit>& Input::textEdits() {
    return state().edits;
}

void Input::setTextInputActive(bool on) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (on) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

void Input::setScreenSize(int width, int height) {
    if (width > 0 && height > 0) state().screen = {float(width), float(height)};
}
Vec2 Input::screenSize() {
    return state().screen;
}

void Input::handleEvent(const WindowEvent& event) {
    // The window passes SDL's events on untouched (render/detail/SdlWindow.h).
    const SDL_Event& e = reinterpret_cast<const SDL_Event&>(event);
    State& s = state();
    switch (e.type) {
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;  // touches drive the pointer themselves
            s.queue.emplace_back(
                PointerEvent{PointerAction::Move, fromWindow(e.motion.windowID, e.motion.x, e.motion.y), 0});
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL can make mouse events out of touches; letting them in would queue a tap twice,
            // once as a finger and once as a button.
            if (e.button.which == SDL_TOUCH_MOUSEID) return;
            const int b = buttonIndex(e.button.button);
            if (b < 0) return;
            const auto action = e.type == SDL_MOUSEBUTTONDOWN ? PointerAction::Down : PointerAction::Up;
            s.queue.emplace_back(
                PointerEvent{action, fromWindow(e.button.windowID, e.button.x, e.button.y), b});
            return;
        }
        case SDL_MOUSEWHEEL:
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
            s.queue.emplace_back(ScrollEvent{{e.wheel.preciseX, e.wheel.preciseY}});
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                                     : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                              : TouchPhase::Moved;
#ifdef __EMSCRIPTEN__
            // A phone's extra fingers (a palm, a second thumb) would move the pointer's finger.
            static TouchFilter filter;
            if (!filter.admit(int64_t(e.tfinger.fingerId), phase)) return;
#endif
            // SDL gives fingers as fractions of the window, y down. On a 1920x1080 screen (0.25,
            // 0.25) becomes (480, 810).
            const Vec2 p{e.tfinger.x * s.screen.x, (1.0f - e.tfinger.y) * s.screen.y};
            s.queue.emplace_back(TouchEvent{int(e.tfinger.fingerId), phase, p});
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const Key k = fromKeycode(e.key.keysym.sym);
            if (k != Key::None) s.queue.emplace_back(KeyEvent{k, e.type == SDL_KEYDOWN, e.key.repeat != 0});
            return;
        }
        case SDL_TEXTINPUT:
            s.queue.emplace_back(TextEvent{e.text.text});
            return;
        default:
            return;
    }
}

// Injected positions are taken as they are: surface pixels, y up, with no window scaling. A button
// outside 0 to 2 moves the pointer but presses nothing.
void Input::injectPointer(PointerAction action, Vec2 position, int button) {
    state().queue.emplace_back(PointerEvent{action, position, button});
}
void Input::injectScroll(Vec2 delta) {
    state().queue.emplace_back(ScrollEvent{delta});
}
void Input::injectTouch(int fingerId, TouchPhase phase, Vec2 position) {
    state().queue.emplace_back(TouchEvent{fingerId, phase, position});
}
void Input::injectKey(Key key, bool down, bool repeat) {
    state().queue.emplace_back(KeyEvent{key, down, repeat});
}
void Input::injectText(std::string_view utf8) {
    state().queue.emplace_back(TextEvent{std::string(utf8)});
}

// Call once per frame, after the window's events and before anything reads input; a second call
// would wipe the edges the first one set.
void Input::beginFrame() {
    State& s = state();
    s.down.fill(false);
    s.up.fill(false);
    s.keysDown.reset();
    s.keysUp.reset();
    s.scroll = {0, 0};
    s.typed.clear();
    s.edits.clear();
    std::erase_if(s.touches, [](const Touch& t) { return !live(t); });
    for (Touch& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
    }
    const Vec2 before = s.pointer;
    // Stops at the first waiting event and leaves those behind it queued too, which keeps the
    // order. The edges were cleared above, so the front event does not wait at the start, and a
    // non-empty queue shrinks by at least one per call.
    while (!s.queue.empty() && !mustWait(s.queue.front())) {
        std::visit([](const auto& ev) { apply(ev); }, s.queue.front());
        s.queue.pop_front();
    }
    s.pointerDelta = s.pointer - before;
}

void Input::reset() {
    State& s = state();
    // The screen size describes the window, not the player's input, so it survives. Held keys and
    // buttons vanish without an up edge, and queued events are lost.
    const Vec2 screen = s.screen;
    s = State{};
    s.screen = screen;
}

InputSystem::InputSystem() {
    Input::reset();
}

}  // namespace tv
