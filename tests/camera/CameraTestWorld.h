#pragma once
// A battle view built in code on a 1920×1080 screen: the main camera with its follower, drag and
// tap controls, a battle controller that owns the close button, a button to press, and helpers that
// put units on the field and drag the pointer over it.
#include "battle/GameManager.h"
#include "camera/CameraFollow.h"
#include "camera/ClickDetector.h"
#include "camera/DragCamMenu.h"
#include "platform/assets/Assets.h"
#include "platform/core/ProjectSettings.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/UIEvent.h"
#include "platform/ui/UITestKit.h"

#include <gtest/gtest.h>

namespace tv::test {

class CameraTest : public ::testing::Test {
protected:
    static constexpr float kStartSize = 5.5f;

    void SetUp() override {
        SettingsStore::openInMemory();
        Input::reset();
        const auto project = Assets::resolve("ProjectSettings", {".json"});
        ASSERT_TRUE(project);
        ProjectSettings::load(Assets::readJson(*project), project->string());
        ui = std::make_unique<UIWorld>();
        World& w = ui->world;

        camObject = &w.CreateGameObject("Main Camera");
        camObject->setTag("MainCamera");
        camObject->transform().setPosition({0, GameManager::kCameraHeight, -10});
        cam = &camObject->AddComponent<Camera>();
        cam->orthographicSize = kStartSize;
        follow = &camObject->AddComponent<CameraFollow>();
        drag = &camObject->AddComponent<DragCamMenu>();
        drag->leftLimit = -20;
        drag->rightLimit = 60;
        clicks = &camObject->AddComponent<ClickDetector>();

        closeButton = &ui->button("CloseCamButton", {1800, 800}, {100, 100});
        closeButton->gameObject().SetActive(false);
        otherButton = &ui->button("ButtonStop", {1800, 200}, {100, 100});
        gm = &w.CreateGameObject("GameManager").AddComponent<GameManager>();
        gm->CloseCamButton = &closeButton->gameObject();
        Ref<GameManager> manager = gm;
        closeButton->onClick.AddListener([manager] {
            if (manager) manager->CloseCam();
        });
        ui->frames();  // the controller starts and reads the standard zoom
    }
    void TearDown() override {
        ui.reset();
        ProjectSettings::reset();
        Input::reset();
        SettingsStore::openInMemory();
    }

    World& world() { return ui->world; }
    GameObject& unit(const std::string& name, const char* tag, Vec2 at, bool selectable = true) {
        GameObject& go = world().CreateGameObject(name);
        go.setTag(tag);
        go.transform().setPosition({at.x, at.y, 0});
        if (selectable) world().CreateGameObject("selection", &go).SetActive(false);
        return go;
    }
    float camX() const { return camObject->transform().position().x; }
    float camY() const { return camObject->transform().position().y; }
    void setCamX(float x) {
        Vec3 p = camObject->transform().position();
        p.x = x;
        camObject->transform().setPosition(p);
    }
    // The screen point of a world point.
    Vec2 screenOf(Vec2 world) const {
        const Vec3 s = cam->WorldToScreenPoint({world.x, world.y, 0});
        return {s.x, s.y};
    }
    float pixelsPerUnit() const { return cam->pixelsPerUnit(); }
    // A press, `steps` moves and a release, one frame each.
    void dragPointer(Vec2 from, Vec2 to, int steps = 6) {
        ui->drag(from, to, steps);
        ui->release(to);
    }
    void tap(Vec2 p) { ui->click(p); }
    static Vec2 centreOf(const Button& b) { return rectOf(b.gameObject()).screenRect().center(); }

    std::unique_ptr<UIWorld> ui;
    GameObject* camObject = nullptr;
    Camera* cam = nullptr;
    CameraFollow* follow = nullptr;
    DragCamMenu* drag = nullptr;
    ClickDetector* clicks = nullptr;
    Button* closeButton = nullptr;
    Button* otherButton = nullptr;
    GameManager* gm = nullptr;
};

}  // namespace tv::test
