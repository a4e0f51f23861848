#pragma once
// A world with input and the interface on a 1920×1080 screen (canvas scale 1), controls built
// in code, and pointer helpers that press and release over a few frames as a hand would.
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace tv::test {

class UIWorld {
public:
    UIWorld() {
        Screen::setSize(1920, 1080);
        world.addSystem<InputSystem>();
        UISystem::install(world);
        canvas = &world.CreateGameObject("Canvas");
        canvas->AddComponent<Canvas>();
        rectOf(*canvas);
    }
    ~UIWorld() { Input::reset(); }

    // An element centred at `centre` (screen pixels, y up) of `size`, under `parent` (the canvas).
    GameObject& element(const std::string& name, Vec2 centre, Vec2 size, GameObject* parent = nullptr) {
        GameObject& go = world.CreateGameObject(name, parent ? parent : canvas);
        auto& rt = go.AddComponent<RectTransform>();
        if (!parent || parent == canvas) {
            rt.anchorMin = rt.anchorMax = {0, 0};
            rt.anchoredPosition = centre;
        } else {
            rt.anchoredPosition = centre;  // relative to the parent's centre
        }
        rt.sizeDelta = size;
        return go;
    }
    Button& button(const std::string& name, Vec2 centre, Vec2 size = {200, 80}) {
        GameObject& go = element(name, centre, size);
        go.AddComponent<Image>();
        return go.AddComponent<Button>();
    }

    void frames(int n = 1) { stepFrames(world, n); }
    void press(Vec2 p) {
        Input::injectPointer(PointerAction::Move, p);
        Input::injectPointer(PointerAction::Down, p);
        frames();
    }
    void release(Vec2 p) {
        Input::injectPointer(PointerAction::Up, p);
        frames();
    }
    void click(Vec2 p) {
        press(p);
        release(p);
    }
    void drag(Vec2 from, Vec2 to, int steps = 5) {
        press(from);
        for (int i = 1; i <= steps; ++i) {
            Input::injectPointer(PointerAction::Move, from + (to - from) * (float(i) / float(steps)));
            frames();
        }
    }
    EventSystem& events() { return *EventSystem::current(); }

    World world;
    GameObject* canvas = nullptr;
};

}  // namespace tv::test
