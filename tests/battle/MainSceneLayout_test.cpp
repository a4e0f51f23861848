// The battle scene's interface on every screen shape the game supports: landscape from 4:3 to
// 21:9, and portrait (the canvas scales to fit; the battlefield is letterboxed). Nothing may be cut
// off, and no two controls or blocks of the battle bar may lie on top of each other.
#include "battle/GameManager.h"

#include "platform/assets/Assets.h"
#include "platform/assets/SceneFiles.h"
#include "platform/audio/Audio.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"
#include "scenery/SideColors.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tv {
namespace {

struct ScreenSize {
    int w, h;
};
const ScreenSize kScreens[] = {
    {1280, 720},  {1920, 1080}, {2400, 1080}, {2560, 1080}, {1024, 768},  {800, 600},
    {2340, 1080}, {1080, 1920}, {720, 1280},  {1080, 2400}, {1000, 1000},
};

std::string pathOf(const GameObject& go) {
    std::string p = go.name();
    for (const GameObject* a = go.parent(); a; a = a->parent()) p = a->name() + "/" + p;
    return p;
}

std::string sizeName(ScreenSize s) {
    return std::to_string(s.w) + "x" + std::to_string(s.h);
}

bool overlap(const Rect& a, const Rect& b) {
    const Rect i = a.intersect(b);
    return i.width > 0.5f && i.height > 0.5f;
}

class MainSceneLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        SettingsStore::openInMemory();
        Input::reset();
        Audio::openHeadless();
        const auto project = Assets::resolve("ProjectSettings", {".json"});
        ASSERT_TRUE(project);
        ProjectSettings::load(Assets::readJson(*project), project->string());
    }
    void TearDown() override {
        Assets::reload();
        ProjectSettings::reset();
        Input::reset();
        SettingsStore::openInMemory();
        Screen::setSize(1280, 720);
    }

    // Everything drawn under `root`, active, with its screen rectangle as of the last layout.
    static void drawn(GameObject& root, std::vector<GameObject*>& out) {
        if (!root.activeSelf()) return;
        if (root.GetComponent<Graphic>()) out.push_back(&root);
        for (GameObject* c : root.children()) drawn(*c, out);
    }
    static void controls(GameObject& root, std::vector<GameObject*>& out) {
        if (!root.activeSelf()) return;
        if (root.GetComponent<Button>()) out.push_back(&root);
        for (GameObject* c : root.children()) controls(*c, out);
    }

    // Checks one state of the interface at one size.
    void check(World& world, ScreenSize s, const std::string& state, GameObject& top,
               const std::vector<GameObject*>& blocks) {
        const Rect screen{0, 0, float(s.w), float(s.h)};
        std::vector<GameObject*> all;
        drawn(top, all);
        ASSERT_FALSE(all.empty());
        for (GameObject* g : all) {
            const Rect r = rectOf(*g).screenRect();
            EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.xMax() <= screen.xMax() + 0.5f &&
                        r.yMax() <= screen.yMax() + 0.5f)
                << state << " at " << sizeName(s) << ": " << pathOf(*g) << " runs off the screen (" << r.x
                << ", " << r.y << ", " << r.width << " x " << r.height << ")";
        }
        std::vector<GameObject*> buttons;
        controls(top, buttons);
        for (size_t i = 0; i < buttons.size(); ++i) {
            for (size_t j = i + 1; j < buttons.size(); ++j) {
                EXPECT_FALSE(overlap(rectOf(*buttons[i]).screenRect(), rectOf(*buttons[j]).screenRect()))
                    << state << " at " << sizeName(s) << ": " << pathOf(*buttons[i]) << " and "
                    << pathOf(*buttons[j]) << " overlap";
            }
        }
        for (size_t i = 0; i < blocks.size(); ++i) {
            for (size_t j = i + 1; j < blocks.size(); ++j) {
                EXPECT_FALSE(overlap(rectOf(*blocks[i]).screenRect(), rectOf(*blocks[j]).screenRect()))
                    << state << " at " << sizeName(s) << ": " << pathOf(*blocks[i]) << " and "
                    << pathOf(*blocks[j]) << " overlap";
            }
        }
        (void)world;
    }
};

TEST_F(MainSceneLayoutTest, TheBattleBarAndThePanelsFitEveryScreenWithoutOverlapping) {
    for (const ScreenSize s : kScreens) {
        SettingsStore::openInMemory();
        SettingsStore::SetString("PlayerFlag", "EmptyFlag");  // a new player: both sides nameless
        Screen::setSize(s.w, s.h);
        World world;
        SceneFiles scenes;
        world.addSystem<InputSystem>();
        UISystem::install(world);
        world.setSceneLoader(&scenes);
        ASSERT_TRUE(world.loadSceneNow("MainScene"));
        test::stepFrames(world, 2);
        GameManager* gm = GameManager::instance.get();
        ASSERT_NE(gm, nullptr);
        GameObject* canvas = world.Find("Canvas");
        ASSERT_NE(canvas, nullptr);

        // The battle bar: every block laid directly on the canvas, the close-camera button shown
        // as a follow would show it.
        if (GameObject* close = world.Find("Canvas/CloseCamButton")) close->SetActive(true);
        test::stepFrames(world, 1);
        std::vector<GameObject*> blocks;
        for (GameObject* c : canvas->children()) {
            if (!c->activeSelf()) continue;
            // A holder that draws nothing itself (the tutorial's hints) is not a block; what it holds is.
            if (!c->GetComponent<Graphic>() && c->GetComponent<RectTransform>()->anchorMax == Vec2{1, 1} &&
                c->GetComponent<RectTransform>()->anchorMin == Vec2{0, 0}) {
                for (GameObject* held : c->children()) {
                    if (held->activeSelf()) blocks.push_back(held);
                }
                continue;
            }
            blocks.push_back(c);
        }
        check(world, s, "battle bar", *canvas, blocks);

        // Portrait: the bar lies in the bars around the letterboxed battlefield, not over it.
        const Camera* cam = Camera::main();
        ASSERT_NE(cam, nullptr);
        const RectI view = cam->pixelRect();
        if (float(s.w) < cam->minimumAspect * float(s.h)) {
            EXPECT_LT(view.h, s.h) << sizeName(s) << " is letterboxed";
            const Rect band{float(view.x), float(view.y), float(view.w), float(view.h)};
            for (const char* name :
                 {"Canvas/PowerLeft", "Canvas/PowerRight", "Canvas/MissionBanner", "Canvas/Slots"}) {
                EXPECT_FALSE(overlap(rectOf(*world.Find(name)).screenRect(), band))
                    << name << " covers the battlefield at " << sizeName(s);
            }
        } else {
            EXPECT_EQ(view, (RectI{0, 0, s.w, s.h})) << sizeName(s) << " fills the screen";
        }

        gm->PauseGame();
        test::stepFrames(world, 1);
        GameObject* pause = world.Find("Canvas/PanelPause");
        ASSERT_TRUE(pause && pause->activeSelf());
        check(world, s, "pause panel", *pause, {});
        gm->ContinueGame();

        gm->GameOver(true);
        test::stepFrames(world, 1);
        GameObject* result = world.Find("Canvas/PanelGameOver");
        ASSERT_TRUE(result && result->activeSelf());
        check(world, s, "result panel", *result, {});
        // Two nameless flags in the panel still differ: the player's blue, the enemy's orange.
        const auto* left =
            world.Find("Canvas/PanelGameOver/TextGroups/ImgCountryLeft")->GetComponent<Image>();
        const auto* right =
            world.Find("Canvas/PanelGameOver/TextGroups/ImgCountryRight")->GetComponent<Image>();
        ASSERT_TRUE(left && right && left->sprite && right->sprite);
        EXPECT_EQ(left->sprite->name, right->sprite->name);
        EXPECT_EQ(left->color, SideColors::kLeftFlag);
        EXPECT_EQ(right->color, SideColors::kRightFlag);
    }
}

}  // namespace
}  // namespace tv
