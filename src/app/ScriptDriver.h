#pragma once
// Plays a run through the interface from a small script (--script FILE), one command a line:
//
//   click <control>                press and release the middle of a shown, interactable control
//   click-until <control> <object> [timeout]
//                                  press the control whenever it can be pressed (every 0.5 s at most)
//                                  until the object is shown (10 s unless told)
//   tap <x> <y>                    press and release at a screen point (pixels from the bottom left)
//   drag <x1> <y1> <x2> <y2> [s]   hold at one point, move to the other over s seconds (0.5), release
//   key <name>                     press and release a key (escape, return, space, left, a, 1, f11...)
//   type <text>                    the text a keyboard enters into the focused text field
//   wait <seconds>                 let the game run
//   wait-scene <Scene> [timeout]   until that scene is active (10 s unless told)
//   wait-shown <object> [timeout]  until that object is shown (10 s unless told)
//   expect-key <StoreKey> <value>  the settings store holds that value now
//   expect-text <object> <text>    the object's text (or its first child text) reads that now
//   print <object>                 log the object's text ("'<object>' reads '<text>'")
//   screenshot <file.png>          the frame as it is drawn now
//
// '#' starts a comment line. A control or object is named by its name or its path in the scene;
// `click` waits up to 5 s for it to be shown. Seconds are real time: a headless frame is 1/60 s.
// The first failure ends the run with a message naming the file and the line.
#include "platform/core/Types.h"
#include "platform/core/World.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace tv {

class GameObject;
class RenderSystem;
class Text;

// The object's own text, or that of its first shown child (a button's label).
const Text* textOf(const GameObject& go);

struct ScriptCommand {
    int line = 0;
    std::string verb;
    std::vector<std::string> args;
};

class ScriptDriver final : public System {
public:
    // Reads and checks the whole script; nullopt with `error` set when a line is not understood.
    static std::optional<std::vector<ScriptCommand>> parse(const std::string& text, const std::string& file,
                                                           std::string& error);
    static std::optional<ScriptDriver> load(const std::string& file, std::string& error);

    ScriptDriver(std::vector<ScriptCommand> commands, std::string file);

    // Headless runs count 1/60 s a frame; in a window the wall clock runs.
    void setHeadless(bool headless) { headless_ = headless; }
    void setRender(RenderSystem* render, int width, int height);

    void beforeUpdate(World& world) override;

    bool finished() const { return finished_; }
    // 0 once every command passed, 1 after a failure.
    int exitCode() const { return failed_ ? 1 : 0; }
    const std::string& failure() const { return failure_; }

private:
    double now() const;
    void fail(const ScriptCommand& c, const std::string& message);
    void next();
    bool step(World& world, const ScriptCommand& c);
    bool click(World& world, const ScriptCommand& c);
    bool clickUntil(World& world, const ScriptCommand& c);
    bool drag(const ScriptCommand& c);
    bool screenshot(World& world, const ScriptCommand& c);

    std::vector<ScriptCommand> commands_;
    std::string file_;
    size_t at_ = 0;
    bool headless_ = true;
    bool finished_ = false;
    bool failed_ = false;
    std::string failure_;
    RenderSystem* render_ = nullptr;
    int width_ = 1280, height_ = 720;

    uint64_t frames_ = 0;
    std::chrono::steady_clock::time_point wallStart_ = std::chrono::steady_clock::now();
    // The running command's own state.
    double started_ = -1;
    int phase_ = 0;
    double lastPress_ = -1e9;
    Vec2 point_{0, 0};
};

}  // namespace tv
