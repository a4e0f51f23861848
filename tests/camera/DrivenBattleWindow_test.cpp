// The driven battle in a real window: the scene drawn by the window's renderer, the pointer fed
// through the platform's input layer frame by frame, as a hand at the mouse would. It runs when
// TV_WINDOW_TEST is set, as the ctest camera.window does under xvfb-run; elsewhere it skips.
#include "battle/GameManager.h"
#include "camera/CameraFollow.h"
#include "camera/DragCamMenu.h"
#include "combat/SoldierScript.h"
#include "platform/assets/Assets.h"
#include "platform/assets/SceneFiles.h"
#include "platform/audio/Audio.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <vector>

namespace tv {
namespace {

// One gesture after the other, each a few frames of pointer events; a step returns true when done.
class Hand {
public:
    using Step = std::function<bool(World&)>;
    void then(Step s) { steps_.push_back(std::move(s)); }
    // Runs the current step for this frame; true once every step is done.
    bool frame(World& w) {
        // At most one step runs per frame, even if it finishes at once, so the next gesture starts
        // on a later frame. The size test comes first: calls after the last step index nothing and
        // go on returning true.
        if (next_ < steps_.size() && steps_[next_](w)) ++next_;
        return next_ == steps_.size();
    }
    size_t done() const { return next_; }
    size_t size() const { return steps_.size(); }

private:
    std::vector<Step> steps_;
    size_t next_ = 0;
};

// The deadline is set on the step's first frame, not when it is queued, because the earlier steps
// take game time of their own. Here -1 means not yet set; a wait of 2.5 that begins at 0.8 ends on
// the first frame at or after 3.3. The shared pointer keeps every copy of the std::function on the
// same deadline.
Hand::Step waitGameSeconds(double seconds) {
    auto until = std::make_shared<double>(-1);
    return [until, seconds](World& w) {
        if (*until < 0) *until = w.clock().time + seconds;
        return w.clock().time >= *until;
    };
}

// Press on one frame, release on the next, at a point asked for when the tap begins.
Hand::Step tapAt(std::function<Vec2(World&)> where) {
    // Holds the phase and the point found at the press, so the release lands on the same spot even
    // if the target has moved in between.
    auto state = std::make_shared<std::pair<int, Vec2>>(0, Vec2{0, 0});
    return [state, where](World& w) {
        if (state->first == 0) {
            state->second = where(w);
            Input::injectPointer(PointerAction::Move, state->second);
            Input::injectPointer(PointerAction::Down, state->second);
            state->first = 1;
            return false;
        }
        Input::injectPointer(PointerAction::Up, state->second);
        return true;
    };
}

bool overControl(Vec2 p) {
    // With no event system there is no control to hit, so the answer is false. A hit counts only
    // if its object still exists and is active in the hierarchy.
    EventSystem* events = EventSystem::current();
    if (!events) return false;
    for (const RaycastResult& hit : events->RaycastAll(p)) {
        if (hit.gameObject && hit.gameObject->activeInHierarchy()) return true;
    }
    return false;
}

// A drag along a row of open field (the bases' own buttons move with the view), picked as it begins.
Hand::Step dragBy(Vec2 start, Vec2 by, int frames = 8) {
    // Counts from -1: the press takes the first frame, the moves run at 0 to frames - 1 and the
    // release comes at frames. Eight moves therefore make a gesture of ten frames; with by.x =
    // -700 the first move is 87.5 pixels out and the eighth the full 700.
    auto i = std::make_shared<int>(-1);
    auto from = std::make_shared<Vec2>(start);
    return [i, from, start, by, frames](World&) {
        if (*i < 0) {
            // Rows are tried in this order, for a start y of 420 that is 420, 480, 360 and 540.
            // Only the two ends of the drag are tested, not the way between them. If no row is
            // free, the drag keeps the start it was given.
            for (float y : {start.y, start.y + 60, start.y - 60, start.y + 120}) {
                if (!overControl({start.x, y}) && !overControl({start.x + by.x, y})) {
                    *from = {start.x, y};
                    break;
                }
            }
        }
        const Vec2 at = *from;
        if (*i < 0) {
            Input::injectPointer(PointerAction::Move, at);
            Input::injectPointer(PointerAction::Down, at);
        } else if (*i < frames) {
            Input::injectPointer(PointerAction::Move, at + by * (float(*i + 1) / float(frames)));
        } else {
            Input::injectPointer(PointerAction::Up, at + by);
            return true;
        }
        ++*i;
        return false;
    };
}

Vec2 centreOf(World& w, const char* path) {
    GameObject* go = w.Find(path);
    // A path that finds nothing gives a point outside the screen, so the tap misses and the
    // expectations at the end report it.
    return go ? rectOf(*go).screenRect().center() : Vec2{-1, -1};
}

TEST(DrivenBattleWindowTest, TheDrivenBattlePlaysInARealWindow) {
    if (!std::getenv("TV_WINDOW_TEST")) GTEST_SKIP() << "run by the ctest camera.window, under xvfb-run";
    // Once TV_WINDOW_TEST asks for the run, a missing display is a failure and no longer a reason
    // to skip.
    ASSERT_TRUE(displayAvailable([](const char* name) { return std::getenv(name); }, ""))
        << kNoDisplayMessage;
    // The slot and the level are stored before the scene is loaded, so components that read them
    // as they start find them there.
    SettingsStore::openInMemory();
    SettingsStore::SetString("Slot1", "Soldier_Type1");
    SettingsStore::SetInt("ActiveLevel", 1);
    Input::reset();
    Audio::openHeadless();
    const auto project = Assets::resolve("ProjectSettings", {".json"});
    ASSERT_TRUE(project);
    ProjectSettings::load(Assets::readJson(*project), project->string());

    World world;
    RenderSystem& render = world.addSystem<RenderSystem>();
    world.addSystem<InputSystem>();
    UISystem::install(world);
    SceneFiles scenes;
    world.setSceneLoader(&scenes);
    ASSERT_TRUE(world.loadSceneNow("MainScene"));

    // The steps write these two through references while runWindow is running, so they are
    // declared outside it and read only after it returns.
    GameObject* selected = nullptr;
    bool followed = false;
    float limit = 0;
    Hand hand;
    hand.then(waitGameSeconds(0.3));
    hand.then(tapAt([](World& w) { return centreOf(w, "Canvas/Slots/Slot1"); }));
    hand.then(waitGameSeconds(2.5));
    hand.then(tapAt([](World& w) {
        // The search runs when the tap begins, since the squad does not exist yet when the steps
        // are queued. For each candidate the heights above its position are tried in turn, 28
        // pixels only if a control covers the point at 14.
        for (GameObject* go : w.FindGameObjectsWithTag("left")) {
            if (!go->find("selection")) continue;
            const Vec3 s = Camera::main()->WorldToScreenPoint(go->transform().position());
            for (float up : {14.0f, 28.0f, 4.0f, 40.0f}) {
                if (!overControl({s.x, s.y + up})) return Vec2{s.x, s.y + up};
            }
        }
        return Vec2{-1, -1};
    }));
    // A step of its own, so the world has had a frame to act on the release before the selection
    // is read.
    hand.then([&](World&) {
        if (GameManager* gm = GameManager::instance.get()) selected = gm->SelectedObject.get();
        followed = selected && CameraFollow::instance && CameraFollow::instance->target.get() == selected;
        return true;
    });
    hand.then(waitGameSeconds(1));
    hand.then(tapAt([](World& w) { return centreOf(w, "Canvas/Orders/ButtonStop"); }));
    hand.then(tapAt([](World& w) { return centreOf(w, "Canvas/Orders/ButtonMove"); }));
    // Thirty drags are meant to be more than enough. Those made after the view has reached its
    // right limit must leave it exactly there, or the comparison with the limit fails.
    for (int i = 0; i < 30; ++i) hand.then(dragBy({1100, 420}, {-700, 0}));

    WindowOptions options;
    test::TempDir dir;
    options.capture = (dir.path() / "window.png").string();
    // Real window events go into the same Input that the steps inject into, so both take one path
    // to the game.
    std::vector<WindowEventHandler> events{[](const WindowEvent& e) { Input::handleEvent(e); }};
    const int rc = runWindow(world, render, options, events, [&] { return hand.frame(world); });
    ASSERT_EQ(rc, 0);
    // A return code of 0 does not show that every gesture was made, so the finished steps are
    // counted as well.
    EXPECT_EQ(hand.done(), hand.size()) << "the window stayed open to the last gesture";
    ASSERT_NE(selected, nullptr) << "the tap in the window selected a soldier";
    EXPECT_NE(selected->GetComponent<SoldierScript>(), nullptr);
    EXPECT_TRUE(followed) << "and the camera followed it";
    if (const DragCamMenu* drag = Camera::main()->gameObject().GetComponent<DragCamMenu>())
        limit = drag->rightLimit;
    EXPECT_FLOAT_EQ(Camera::main()->transform().position().x, limit) << "dragged to the enemy's end";
    EXPECT_TRUE(std::filesystem::exists(options.capture));
    // The capture lies in the test's temporary directory, so this is the way to keep it. The
    // target must not exist yet: copy_file without options throws if it does.
    if (const char* keep = std::getenv("TV_KEEP_WINDOW_PNG"))
        std::filesystem::copy_file(options.capture, keep);

    // This state is static and outlives the world, so it is put back for tests that run later in
    // the same process.
    Assets::reload();
    ProjectSettings::reset();
    Input::reset();
    SettingsStore::openInMemory();
}

}  // namespace
}  // namespace tv
