/*
 * Checks that the sound switch keeps three things in step: the toggle on screen, the stored
 * SoundOff key and the master volume. A change of the toggle calls SoundOnOff on the parent row,
 * which writes the key and sets the volume. In the other direction, the first frame copies the
 * stored key into the toggle. The key is inverted: 1 means silent, 0 means audible.
 */
#include "flow/ToogleSounds.h"
#include "flow/AudioFixture.h"
#include "platform/audio/AudioListener.h"
#include "platform/ui/Toggle.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

class ToogleSoundsTest : public test::AudioFixture {
protected:
    // The base set-up runs first because the rest builds on its world. The toggle is a child of
    // the row with the switch, and the music already plays when a test begins, so muting has
    // something to act on.
    void SetUp() override {
        AudioFixture::SetUp();
        GameObject& row = world->CreateGameObject("SoundSetting");
        switcher = &row.AddComponent<ToogleSounds>();
        GameObject& control = world->CreateGameObject("Toggle", &row);
        toggle = &control.AddComponent<Toggle>();
        // The change event is bound in data the same way: "onValueChanged": [{"target": …, "op":
        // "SoundOnOff"}].
        toggle->onValueChanged.calls.push_back(
            PersistentCall{Ref<GameObject>(&row), "", "SoundOnOff", {}, false});

        GameObject& musicObject = world->CreateGameObject("MainAudio");
        music = &addSource(musicObject, "Sounds/Music/menumusic", 0.6f);
        music->loop = true;
        music->Play();
    }

    ToogleSounds* switcher = nullptr;
    Toggle* toggle = nullptr;
    AudioSource* music = nullptr;
};

// One press and what must follow: on = false stores 1 with master volume 0, on = true stores 0
// with volume 1.
struct SwitchCase {
    bool on;
    int stored;
    float master;
};

TEST_F(ToogleSoundsTest, TheToggleStoresTheKeyAndSetsTheMasterVolume) {
    world->step(1.0f / 60);
    const SwitchCase cases[] = {{false, 1, 0}, {true, 0, 1}, {false, 1, 0}, {false, 1, 0}, {true, 0, 1}};
    for (const SwitchCase& c : cases) {
        toggle->setIsOn(c.on);
        switcher->SoundOnOff();  // a repeated press with the same state changes nothing either
        EXPECT_EQ(SettingsStore::GetInt("SoundOff"), c.stored) << "on=" << c.on;
        EXPECT_FLOAT_EQ(AudioListener::volume(), c.master);
        EXPECT_FLOAT_EQ(rec().masterVolume(), c.master) << "reaches the device at once";
    }
}

// Every channel goes quiet together: the music, a one-shot on top of it, and sounds played later.
TEST_F(ToogleSoundsTest, SoundOffSilencesEveryChannelAtOnce) {
    world->step(1.0f / 60);
    music->PlayOneShot(Audio::LoadClip("Sounds/click1"));
    // Forgets the calls made by the set-up and the one-shot, so the single call counted below
    // comes from the switch alone.
    rec().clearCalls();
    toggle->setIsOn(false);
    ASSERT_EQ(rec().calls().size(), 1u);
    EXPECT_EQ(rec().calls()[0].op, AudioCall::Op::Master);
    EXPECT_FLOAT_EQ(rec().masterVolume(), 0);
    EXPECT_TRUE(music->isPlaying()) << "muted, not stopped: the music runs on under the master volume";
    toggle->setIsOn(true);
    EXPECT_FLOAT_EQ(rec().masterVolume(), 1);
    EXPECT_EQ(SettingsStore::GetInt("SoundOff"), 0);
}

TEST_F(ToogleSoundsTest, TheToggleShowsTheStoredStateWithoutChangingIt) {
    // The key is written before the first step, because that is when the switch reads it. The
    // master volume is set to match, as if the sound had been turned off earlier.
    SettingsStore::SetInt("SoundOff", 1);
    Audio::setMasterVolume(0);
    rec().clearCalls();
    world->step(1.0f / 60);
    EXPECT_FALSE(toggle->isOn()) << "muted in a battle, still shown muted in the menu";
    // No call to the device shows that setting the toggle from the store does not act like a press
    // by the player.
    EXPECT_TRUE(rec().calls().empty());
    EXPECT_EQ(SettingsStore::GetInt("SoundOff"), 1);
}

TEST_F(ToogleSoundsTest, WithoutAToggleNothingChanges) {
    GameObject& lone = world->CreateGameObject("Lone");
    auto& s = lone.AddComponent<ToogleSounds>();
    world->step(1.0f / 60);
    // The key says silent while the volume is still 1, so the two disagree on purpose. Acting as
    // "on" would store 0 and acting as "off" would set the volume to 0, so either one fails a
    // check below.
    SettingsStore::SetInt("SoundOff", 1);
    s.SoundOnOff();
    EXPECT_EQ(SettingsStore::GetInt("SoundOff"), 1);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1);
}

}  // namespace
}  // namespace tv
