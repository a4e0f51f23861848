#pragma once
// A headless world whose sound goes to the recorder, with an in-memory settings store.
#include "platform/assets/Assets.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/World.h"
#include "platform/store/SettingsStore.h"

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

namespace tv::test {

class AudioFixture : public ::testing::Test {
protected:
    // Cached prefabs go too: a clip they hold that has left the audio cache would keep pointing at
    // the backend it was last played on after that backend is gone.
    void SetUp() override {
        SettingsStore::openInMemory();
        Assets::reload();
        Audio::openHeadless();
        world = std::make_unique<World>();
        world->addSystem<AudioSystem>();
    }
    void TearDown() override {
        world.reset();
        Assets::reload();
        Audio::shutdown();
        SettingsStore::openInMemory();
    }

    RecordingAudioBackend& rec() { return *Audio::recorder(); }

    // An object with an audio source that holds `clip` and does not play by itself.
    AudioSource& addSource(GameObject& go, std::string_view clip = {}, float volume = 1) {
        auto& src = go.AddComponent<AudioSource>();
        src.playOnAwake = false;
        if (!clip.empty()) src.clip = Audio::LoadClip(clip);
        src.setVolume(volume);
        return src;
    }

    int playsOf(std::string_view clip) const {
        int n = 0;
        for (const AudioCall& c : Audio::recorder()->plays()) n += c.clip == clip;
        return n;
    }

    std::unique_ptr<World> world;
};

}  // namespace tv::test
