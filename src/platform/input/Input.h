#pragma once
// Pointer, touches, keys and typed text, as seen by this frame.
//
// Screen positions are pixels of the drawing surface with the origin at the bottom-left corner and
// y pointing up, the convention the interface and the cameras share. The pointer is the mouse, or
// the first touch while a finger is down: a touch also presses mouse button 0.
//
// Events arrive in any order between frames (from the window or injected by tests); InputSystem folds
// them into the frame's state at the start of the input phase, so everything that runs in a frame
// sees the same answers.
#include "platform/core/Types.h"
#include "platform/core/World.h"
#include "platform/input/Key.h"

#include <string>
#include <string_view>
#include <vector>

namespace tv {

// An event of the window system (platform/render/Window.h), opaque outside the platform code
// that reads it.
struct WindowEvent;

struct Touch {
    int fingerId = 0;
    Vec2 position{0, 0};
    Vec2 deltaPosition{0, 0};
    TouchPhase phase = TouchPhase::Began;
};

// One step of text editing, in the order typed: either text (UTF-8) or an editing key, repeats included.
struct TextEdit {
    std::string text;
    Key key = Key::None;
    bool ctrl = false;
    bool shift = false;
};

enum class PointerAction { Move, Down, Up };

class Input {
public:
    // Pointer.
    static Vec3 mousePosition();
    static bool mousePresent();  // a mouse moved or pressed at least once
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vec2 mouseScrollDelta();
    // "Mouse X" / "Mouse Y": pointer movement this frame in pixels × 0.1, the usual sensitivity;
    // "Horizontal" / "Vertical": −1, 0 or 1 from the arrow keys and A/D, W/S.
    static float GetAxis(std::string_view axis);
    static float GetAxisRaw(std::string_view axis) { return GetAxis(axis); }

    // Touches: fingers down this frame, plus those lifted this frame (phase Ended).
    static int touchCount();
    static Touch GetTouch(int index);
    static bool touchSupported() { return true; }

    // Keys.
    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);
    static bool GetKeyUp(Key key);
    static bool anyKeyDown();
    // Text typed this frame (UTF-8) and the editing steps in order, for text inputs.
    static const std::string& inputString();
    static const std::vector<TextEdit>& textEdits();
    // Asks the platform for text events (shows the on-screen keyboard on phones).
    static void setTextInputActive(bool on);

    // The drawing surface's size, for touch positions (given as fractions by SDL).
    static void setScreenSize(int width, int height);
    static Vec2 screenSize();

    // Feeding events. Positions are screen positions as above.
    static void handleEvent(const WindowEvent& e);
    static void injectPointer(PointerAction action, Vec2 position, int button = 0);
    static void injectScroll(Vec2 delta);
    static void injectTouch(int fingerId, TouchPhase phase, Vec2 position);
    static void injectKey(Key key, bool down, bool repeat = false);
    static void injectText(std::string_view utf8);

    // Folds the queued events into the frame's state (InputSystem does this each frame).
    static void beginFrame();
    // Forgets every state and queued event (tests, scene start-up).
    static void reset();
};

// Runs Input::beginFrame in the input phase. Install it before the interface.
class InputSystem final : public System {
public:
    InputSystem();
    void beforeUpdate(World&) override { Input::beginFrame(); }
};

}  // namespace tv
