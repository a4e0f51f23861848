/*
 * Runs the SDL_mixer backend on sound files written to a temporary folder, to pin how it treats
 * short sounds, long ones still being decoded and ones that cannot be read. play() hands out a
 * voice number at once; for a long file the voice then waits while a worker decodes. The tests
 * change waiting voices first, call settle() to update the mixer until none waits, and only then
 * look at SDL's channels. Clips point back to the backend that loaded them, so they are unloaded
 * before it is destroyed.
 */
#include "platform/audio/MixerAudioBackend.h"
#include "platform/core/Log.h"
#include "support/TestWorld.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <thread>

namespace tv {
namespace {

// A mono 16-bit PCM file at 22050 Hz, as the game's sounds are.
std::string wav(int samples) {
    const uint32_t rate = 22050, data = uint32_t(samples) * 2;
    std::string out = "RIFF";
    // Appends the number's bytes as they lie in memory, which fits the little-endian WAV format
    // only on a little-endian machine.
    const auto u32 = [&out](uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [&out](uint16_t v) { out.append(reinterpret_cast<const char*>(&v), 2); };
    // The size leaves out the first 8 bytes of the 44-byte header. For 2000 samples the data is
    // 4000 bytes, this field 4036 and the file 4044.
    u32(36 + data);
    out += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out += "data";
    u32(data);
    // The step through int16_t keeps negative samples defined: a negative double converted
    // straight to an unsigned type is undefined behaviour.
    for (int i = 0; i < samples; ++i) u16(uint16_t(int16_t(8000 * std::sin(i * 0.05))));
    return out;
}

// The device on SDL's dummy driver (the tests' environment sets it), and clips written for the test.
class MixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        mixer = MixerAudioBackend::open(error);
        // Skipping leaves SetUp here, but TearDown still runs, which is why it tests mixer for
        // null.
        if (!mixer) GTEST_SKIP() << "no audio device: " << error;
        dir.write("long.wav", wav(200'000));  // 400 kB, 9 s: decoded on a worker
        dir.write("short.wav", wav(2'000));
        // As big as a file that goes to a worker, so load() accepts it and the failure comes only
        // with the decode.
        dir.write("broken.wav", "RIFF" + std::string(300'000, 'x'));
    }
    void TearDown() override {
        for (AudioClip* c : {&longClip, &shortClip, &brokenClip}) {
            if (c->owner && mixer) c->owner->unload(*c);
        }
        mixer.reset();
    }
    AudioClip& clip(AudioClip& c, const char* file) {
        c.path = file;
        c.file = dir.path() / file;
        return c;
    }
    // Frames until every voice has left the waiting list (at most 10 s).
    void settle() {
        for (int i = 0; i < 1000 && mixer->waitingVoices() > 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            mixer->update(0.01f);
        }
        // A failed ASSERT leaves only this helper; the test that called it is marked as failed but
        // goes on.
        ASSERT_EQ(mixer->waitingVoices(), 0u);
    }

    // Gives a running decode time to end (nothing waits for it to start a voice).
    void settleDecodes() { std::this_thread::sleep_for(std::chrono::milliseconds(300)); }

    test::TempDir dir;
    std::unique_ptr<MixerAudioBackend> mixer;
    AudioClip longClip, shortClip, brokenClip;
};

TEST_F(MixerTest, AShortSoundPlaysAtOnceALongOneAsSoonAsItIsDecoded) {
    ASSERT_TRUE(mixer->load(clip(shortClip, "short.wav")));
    // Looped, because at 2000 / 22050 = 0.09 s it could end during settle() and would be missing
    // from the count of playing channels.
    const VoiceId shortVoice = mixer->play(shortClip, 1, true);
    EXPECT_NE(shortVoice, 0u);
    EXPECT_EQ(mixer->waitingVoices(), 0u);
    EXPECT_NEAR(shortClip.length, 2000 / 22050.0, 1e-3);

    ASSERT_TRUE(mixer->load(clip(longClip, "long.wav")));
    const VoiceId longVoice = mixer->play(longClip, 0.5f, true);
    ASSERT_NE(longVoice, 0u);
    EXPECT_NE(longVoice, shortVoice);
    EXPECT_TRUE(mixer->isPlaying(longVoice)) << "playing to the game from the moment it was asked";
    settle();
    EXPECT_TRUE(mixer->isPlaying(longVoice));
    EXPECT_EQ(Mix_Playing(-1), 2) << "both on channels";
    EXPECT_NEAR(longClip.length, 200'000 / 22050.0, 1e-2);
    // Once decoded, the sound plays at once.
    const VoiceId again = mixer->play(longClip, 1, false);
    EXPECT_EQ(mixer->waitingVoices(), 0u);
    EXPECT_TRUE(mixer->isPlaying(again));
}

TEST_F(MixerTest, WhatAWaitingVoiceIsToldItKeepsWhenItStarts) {
    ASSERT_TRUE(mixer->load(clip(longClip, "long.wav")));
    const VoiceId paused = mixer->play(longClip, 1, true);
    const VoiceId stopped = mixer->play(longClip, 1, true);
    const VoiceId quiet = mixer->play(longClip, 1, true);
    // These calls come before any update, while the voices have no channel yet, so the backend has
    // to keep the changes with the waiting voices.
    mixer->pause(paused);
    mixer->stop(stopped);
    mixer->setVolume(quiet, 0.25f);
    EXPECT_TRUE(mixer->isPaused(paused));
    EXPECT_FALSE(mixer->isPlaying(paused));
    EXPECT_FALSE(mixer->isPlaying(stopped));
    EXPECT_FALSE(mixer->isPaused(stopped));
    settle();
    EXPECT_TRUE(mixer->isPaused(paused));
    EXPECT_FALSE(mixer->isPlaying(stopped));
    EXPECT_TRUE(mixer->isPlaying(quiet));
    // Mix_Playing counts paused channels too, so the two are the paused voice and the quiet one.
    EXPECT_EQ(Mix_Playing(-1), 2) << "the stopped voice never started";
    int quietVolumes = 0;
    // A volume of -1 asks without changing anything, and 0.25 of SDL_mixer's full 128 is 32.
    // Mix_Playing comes first, so idle channels are not asked.
    for (int ch = 0; ch < 64; ++ch) quietVolumes += Mix_Playing(ch) && Mix_Volume(ch, -1) == 32;
    EXPECT_EQ(quietVolumes, 1);
    mixer->resume(paused);
    EXPECT_TRUE(mixer->isPlaying(paused));
}

TEST_F(MixerTest, ALongFileThatCannotBeDecodedIsReportedOnceAndNotPlayed) {
    log::Capture capture;
    ASSERT_TRUE(mixer->load(clip(brokenClip, "broken.wav")));
    mixer->play(brokenClip, 1, false);
    settle();
    EXPECT_EQ(Mix_Playing(-1), 0);
    // The failed decode is remembered: the second play gives 0, meaning no voice, and nothing is
    // queued.
    EXPECT_EQ(mixer->play(brokenClip, 1, false), 0u);
    EXPECT_EQ(mixer->waitingVoices(), 0u);
    const std::string message =
        "cannot read the sound 'broken.wav' (" + (dir.path() / "broken.wav").string() + ")";
    EXPECT_EQ(capture.count(message), 1);
}

// Unloading while a decode runs waits for it rather than freeing under it.
TEST_F(MixerTest, UnloadingWhileDecodingDropsItsVoices) {
    ASSERT_TRUE(mixer->load(clip(longClip, "long.wav")));
    const VoiceId v = mixer->play(longClip, 1, true);
    mixer->unload(longClip);
    EXPECT_EQ(longClip.handle, nullptr);
    EXPECT_EQ(mixer->waitingVoices(), 0u);
    EXPECT_FALSE(mixer->isPlaying(v));
    // An update after the unload would start the voice if it were still queued.
    mixer->update(0);
    EXPECT_EQ(Mix_Playing(-1), 0);
}

// A quitting game silences its sound at once and leaves the device to the process's end, rather
// than waiting for SDL to drain it.
TEST_F(MixerTest, AtTheProcesssEndSoundStopsAndTheDeviceIsLeftOpen) {
    ASSERT_TRUE(mixer->load(clip(shortClip, "short.wav")));
    ASSERT_TRUE(mixer->load(clip(longClip, "long.wav")));
    mixer->play(shortClip, 1, true);
    const VoiceId waiting = mixer->play(longClip, 1, true);
    mixer->leaveToProcessEnd();
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_FALSE(mixer->isPlaying(waiting));
    mixer->update(0);
    settleDecodes();
    EXPECT_EQ(Mix_Playing(-1), 0) << "a voice waiting for its sound never starts";
    for (AudioClip* c : {&longClip, &shortClip}) mixer->unload(*c);
    mixer.reset();
    int freq = 0, channels = 0;
    Uint16 format = 0;
    EXPECT_EQ(Mix_QuerySpec(&freq, &format, &channels), 1) << "still open";
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    // The mixer left the device open on purpose, so the test closes it; otherwise later tests in
    // the same process would find it open.
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace
}  // namespace tv
