#pragma once
// A menu scene as the player gets it: loaded headless from assets/Scenes, pressed with the pointer
// and the keyboard, its interface sounds recorded.
#include "platform/assets/Assets.h"
#include "platform/assets/SceneFiles.h"
#include "platform/audio/Audio.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "settings/GameSettings.h"

#include "support/ShippedScenes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace tv::test {

// The scene files, and an empty stand-in for every scene another part of the game supplies, so
// that a test sees where a button leads.
class MenuSceneLoader : public SceneLoader {
public:
    bool exists(std::string_view) override { return true; }
    bool load(World& world, std::string_view name) override {
        loaded.emplace_back(name);
        return files.exists(name) ? files.load(world, name) : true;
    }
    SceneFiles files;
    std::vector<std::string> loaded;
};

class MenuSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        SettingsStore::openInMemory();
        ASSERT_TRUE(test::openShippedScenes(world, scenes));
        world.addSystem<AudioSystem>();
    }
    void TearDown() override { test::closeShippedScenes(); }

    // A first start's profile, as the game writes it before the first scene.
    void firstRun() { GameSettings::GetPlayerSettings(); }

    void load(const std::string& scene) {
        ASSERT_TRUE(world.loadSceneNow(scene)) << scene;
        world.step(1.0f / 60);
        world.step(1.0f / 60);
    }

    GameObject& at(const std::string& path) {
        GameObject* go = world.Find(path);
        if (!go) {
            // Inactive objects too: the path's first name is a root object.
            const auto slash = path.find('/');
            for (RectTransform* rt : world.FindObjectsOfType<RectTransform>(true)) {
                GameObject& r = rt->gameObject();
                if (r.parent() || r.name() != path.substr(0, slash)) continue;
                go = slash == std::string::npos ? &r : r.find(path.substr(slash + 1));
                if (go) break;
            }
        }
        if (!go) throw std::runtime_error("no object " + path);
        return *go;
    }

    // A press and release of the pointer in the middle of an interface element.
    void click(GameObject& go) {
        world.step(1.0f / 60);  // lays out what was just shown
        const Vec2 p = rectOf(go).screenRect().center();
        Input::injectPointer(PointerAction::Move, p);
        Input::injectPointer(PointerAction::Down, p);
        world.step(1.0f / 60);
        Input::injectPointer(PointerAction::Up, p);
        world.step(1.0f / 60);
    }
    void click(const std::string& path) { click(at(path)); }

    void key(Key k) {
        Input::injectKey(k, true);
        world.step(1.0f / 60);
        Input::injectKey(k, false);
        world.step(1.0f / 60);
    }

    bool shown(const std::string& path) { return at(path).activeInHierarchy(); }
    bool interactable(const std::string& path) {
        Button* b = at(path).GetComponent<Button>();
        return b && b->IsInteractable();
    }
    std::string textAt(const std::string& path) {
        Text* t = at(path).GetComponent<Text>();
        return t ? t->text : std::string("<no text>");
    }

    // How often a sound was started since the last call (the recorder is emptied).
    int played(const std::string& clip) {
        RecordingAudioBackend* rec = Audio::recorder();
        if (!rec) return -1;
        int n = 0;
        for (const AudioCall& c : rec->calls()) {
            if (c.op == AudioCall::Op::Play && c.clip == "Sounds/" + clip) ++n;
        }
        rec->clearCalls();
        return n;
    }

    World world;
    MenuSceneLoader scenes;
};

inline bool colourNear(Color a, Color b) {
    return std::abs(a.r - b.r) < 0.01f && std::abs(a.g - b.g) < 0.01f && std::abs(a.b - b.b) < 0.01f;
}

}  // namespace tv::test
