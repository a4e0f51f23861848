/*
 * Checks the frame time statistics both as a one-line report and as a live panel switched with F3.
 * Frame times are fed in by hand through record, so the expected figures are exact, while object
 * counts and memory are matched loosely. The fixture builds a world with rendering, physics, input
 * and UI, and drives the panel by injecting keys and stepping frames. Input is shared by the whole
 * process, so the fixture resets it at the end.
 */
#include "app/StatsView.h"

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

namespace tv {
namespace {

struct StatsWorld : ::testing::Test {
    StatsWorld() {
        Screen::setSize(1280, 720);
        world.addSystem<RenderSystem>();
        PhysicsSystem::install(world);
        world.addSystem<InputSystem>();
        UISystem::install(world);
        stats = &world.addSystem<StatsView>();
    }
    ~StatsWorld() override { Input::reset(); }
    // A full tap: one frame with the key down and one with it up, so that the next call counts as
    // a new press.
    void press(Key key) {
        Input::injectKey(key, true);
        test::stepFrames(world, 1);
        Input::injectKey(key, false);
        test::stepFrames(world, 1);
    }
    // Null covers both a panel that was never made and one that is hidden.
    const Text* shown() const {
        GameObject* panel = world.Find("FrameStats");
        if (!panel || !panel->activeInHierarchy()) return nullptr;
        return panel->GetComponentInChildren<Text>();
    }
    World world;
    StatsView* stats = nullptr;
};

TEST_F(StatsWorld, TheReportNamesEveryFigureOfTheFramesRecorded) {
    // record takes seconds. The mean is 16 / 4 = 4 ms; p50 is 2, a recorded value and not the 2.5
    // halfway between the middle two, and p99 falls on the largest, 10.
    for (double ms : {1.0, 2.0, 3.0, 10.0}) stats->record(ms / 1000);
    world.CreateGameObject("A");
    const std::string r = stats->report(world);
    std::smatch m;
    ASSERT_TRUE(std::regex_match(
        r, m,
        std::regex(R"(frame 4\.000 ms mean, 2\.000 p50, 10\.000 p99, 10\.000 worst \(4 frames\); )"
                   R"(objects ([0-9]+), bodies 0; peak memory [0-9.]+ MiB)")))
        << r;
    EXPECT_EQ(std::stoul(m[1]), world.objects().size());
    EXPECT_NE(stats->report(world, 2).find("(2 frames)"), std::string::npos) << "the live view's last frames";
}

TEST_F(StatsWorld, F3ShowsTheFiguresLiveAndHidesThemAgain) {
    test::stepFrames(world, 2);
    EXPECT_EQ(shown(), nullptr) << "nothing until asked for";
    press(Key::F3);
    ASSERT_TRUE(stats->showing());
    // Equal times make every figure 4.00, whichever of these frames the panel covers. The half
    // second of stepping afterwards gives its text time to refresh.
    for (int i = 0; i < 30; ++i) stats->record(0.004);
    test::stepSeconds(world, 0.5f);
    const Text* text = shown();
    ASSERT_TRUE(text);
    EXPECT_TRUE(std::regex_match(text->text,
                                 std::regex("frame ms  mean 4\\.00  p50 4\\.00  p99 4\\.00  worst 4\\.00\n"
                                            "objects [0-9]+  bodies 0\npeak memory [0-9.]+ MiB")))
        << text->text;
    press(Key::F3);
    EXPECT_FALSE(stats->showing());
    EXPECT_EQ(shown(), nullptr);
    press(Key::F3);
    EXPECT_TRUE(shown()) << "shown again";
    const auto panels = std::count_if(world.objects().begin(), world.objects().end(),
                                      [](const auto& go) { return go->name() == "FrameStats"; });
    EXPECT_EQ(panels, 1) << "the same panel, not a new one each time";
}

}  // namespace
}  // namespace tv
