#pragma once
// A result panel built in code: the battle controller with the battle's experience, the level bar
// with its texts, buttons and fade, the reward manager and the scene's sound sources.
#include "battle/GameManager.h"
#include "platform/assets/Assets.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/ExpBarScript.h"
#include "services/RewardManager.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace tv::test {

// Knows the game's scenes by name and remembers which one was asked for; builds nothing.
class SceneRecorder final : public SceneLoader {
public:
    std::vector<std::string> loaded;
    bool exists(std::string_view name) override {
        static const std::set<std::string, std::less<>> kScenes = {
            "GameOpeningScene", "LoginScene", "MissionsScene", "MainScene",
            "SandboxScene",     "SlotsScene", "TroopsScene"};
        return kScenes.contains(name);
    }
    bool load(World&, std::string_view name) override {
        loaded.emplace_back(name);
        return true;
    }
};

class ExpBarFixture : public ::testing::Test {
protected:
    void SetUp() override {
        SettingsStore::openInMemory();
        Audio::openHeadless();
        const auto project = Assets::resolve("ProjectSettings", {".json"});
        ASSERT_TRUE(project);
        ProjectSettings::load(Assets::readJson(*project), project->string());
        fresh();
    }

    // A new, empty world for the next case of a table.
    void fresh() {
        bar_ = nullptr;
        gm = nullptr;
        scenes.loaded.clear();
        worldPtr.reset();
        worldPtr = std::make_unique<World>();
        world().setSceneLoader(&scenes);
        world().setActiveSceneName("MainScene");
        Time::setTimeScale(1);
        playedBefore = Audio::recorder() ? Audio::recorder()->calls().size() : 0;
    }
    World& world() { return *worldPtr; }
    void TearDown() override {
        worldPtr.reset();
        ProjectSettings::reset();
        SettingsStore::openInMemory();
    }

    GameObject& node(const std::string& name, GameObject* parent = nullptr) {
        return world().CreateGameObject(name, parent);
    }

    // The panel as the battle leaves it at its end: `earned` experience, stored rank and experience.
    ExpBarScript& build(int rank, int exp, float earned) {
        SettingsStore::SetInt("PlayerRank", rank);
        SettingsStore::SetInt("PlayerExp", exp);
        GameObject& gmObject = node("GameManager");
        gm = &gmObject.AddComponent<GameManager>();
        gm->TotalExp = earned;
        GameObject& sound = node("AudioSource");
        sound.setTag("AudioSource");
        sound.AddComponent<AudioSource>();
        GameObject& manager = node("SoundManager");
        manager.setTag("SoundManager");
        manager.AddComponent<AudioSource>();
        GameObject& ads = node("RewardManager");
        ads.setTag("AdsManager");
        ads.AddComponent<RewardManager>();

        GameObject& bar = node("LevelBar");
        bar.setTag("LevelBarObject");
        ExpBarScript& s = bar.AddComponent<ExpBarScript>();
        s.ExpBar = &node("ExpBar", &bar).AddComponent<Image>();
        s.RankImage = &node("RankImage", &bar).AddComponent<Image>();
        s.ExpBarText = &node("ExpBarText", &bar).AddComponent<Text>();
        s.EarnedExpText = &node("EarnedExpText", &bar).AddComponent<Text>();
        s.RankText = &node("RankText", &bar).AddComponent<Text>();
        s.imgFadeOut = &node("ImgFadeOut");
        s.imgFadeOut->SetActive(false);
        s.btnContinue = &node("ButtonNext");
        s.btnContinue->SetActive(false);
        s.btnClaim = &node("ButtonClaim");
        s.btnDoubleExp = &node("ButtonDoubleExp");
        s.expBarObject = &s.ExpBar->gameObject();
        gm->RankText = s.RankText;
        gm->RankImage = s.RankImage;
        gm->ExpBarText = s.ExpBarText;
        gm->ExpBar = s.ExpBar;
        gm->LevelBarObject = &bar;
        // What the battle's end does: the panel's texts, and "ZeroPoint" when nothing was earned.
        gm->SetExpTexts();
        stepFrames(world(), 2);
        bar_ = &s;
        return s;
    }

    // Until the bar stands still (game time, capped).
    void settle(double maxSeconds = 30) {
        for (int i = 0; i < int(maxSeconds * 60) && bar_->start; ++i) world().step(1.0f / 60);
        world().step(1.0f / 60);
    }

    int played(const std::string& clip) const {
        int n = 0;
        const auto& calls = Audio::recorder()->calls();
        for (size_t i = playedBefore; i < calls.size(); ++i) {
            if (calls[i].op == AudioCall::Op::Play && calls[i].clip == clip) ++n;
        }
        return n;
    }

    std::unique_ptr<World> worldPtr;
    SceneRecorder scenes;
    size_t playedBefore = 0;
    GameManager* gm = nullptr;
    ExpBarScript* bar_ = nullptr;
};

}  // namespace tv::test
