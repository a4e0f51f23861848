/*
 * Checks the fading of the background music: how it falls to a pause, comes back to its starting
 * level, and behaves when one fade interrupts another. The fixture starts a looping track, adds
 * the fader beside it and steps once, so that the fader has taken the source and its level before
 * a test begins. Tests send "FadeOut" and "FadeIn" as messages, step the world and read the level,
 * pause and play state of the voice in the recorder. The number of recorded plays tells a resumed
 * track from one that was started again.
 */
#include "flow/MainAudioSource.h"
#include "flow/AudioFixture.h"
#include "platform/core/Time.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace tv {
namespace {

// Below 1, so that a fade-in to full volume instead of the starting level would be noticed.
constexpr float kLevel = 0.8f;
constexpr const char* kMusic = "Sounds/Music/menumusic";

class MainAudioSourceTest : public test::AudioFixture {
protected:
    void SetUp() override {
        AudioFixture::SetUp();
        GameObject& go = world->CreateGameObject("MainAudio");
        go.setTag("MainAudio");
        music = &addSource(go, kMusic, kLevel);
        music->loop = true;
        // The music plays before the fader is added, so the fader meets a running voice when it
        // starts.
        music->Play();
        fader = &go.AddComponent<MainAudioSource>();
        player = &go;
        world->step(1.0f / 60);  // started
    }

    // Reads the recorder and not the source, so a level that never reached the voice is caught.
    float heard() const { return Audio::recorder()->voiceVolume(music->voice()); }
    bool paused() const { return Audio::recorder()->isPaused(music->voice()); }
    bool playing() const { return Audio::recorder()->isPlaying(music->voice()); }

    // Faded out and paused at once, as after a battle start.
    void silence() {
        // With a duration of 0 the fade ends inside SendMessage, so no step is needed. The
        // duration goes back to 3 afterwards for the fades that follow.
        fader->fadeOutDuration = 0;
        player->SendMessage("FadeOut");
        fader->fadeOutDuration = 3;
        ASSERT_TRUE(paused());
    }

    GameObject* player = nullptr;
    AudioSource* music = nullptr;
    MainAudioSource* fader = nullptr;
};

TEST_F(MainAudioSourceTest, TakesTheMusicAndItsLevelWhenStarted) {
    EXPECT_EQ(fader->mainAudio.get(), music);
    EXPECT_FLOAT_EQ(fader->initialVolume, kLevel);
    EXPECT_FLOAT_EQ(fader->fadeOutDuration, 3);
    EXPECT_FLOAT_EQ(fader->fadeInDuration, 3);
    EXPECT_TRUE(playing());
}

struct FadeCase {
    const char* name;
    const char* message;
    float timeScale;
    float duration;
};

class FadeTimeline : public MainAudioSourceTest, public ::testing::WithParamInterface<FadeCase> {};

// Every frame of the ramp against the level it should have at that much game time, then the end state.
TEST_P(FadeTimeline, RampsOverGameTimeAndEndsWhereItShould) {
    const FadeCase& c = GetParam();
    const bool out = std::string(c.message) == "FadeOut";
    if (!out) silence();
    // Must come after silence(), which leaves fadeOutDuration at 3.
    fader->fadeOutDuration = fader->fadeInDuration = c.duration;
    Time::setTimeScale(c.timeScale);
    // One step for the new time scale to take hold, so that t0 and each frame after it run at the
    // same speed.
    world->step(1.0f / 60);

    const double t0 = world->clock().time;
    player->SendMessage(c.message);
    int frames = 0;
    float last = heard();
    // Runs 0.1 s past the end to check the final state over several frames.
    while (world->clock().time - t0 < c.duration + 0.1) {
        world->step(1.0f / 60);
        ++frames;
        const double t = world->clock().time - t0;
        const float v = heard();
        // The frames within 1 ms of the end are not checked, since rounding can put them on either
        // side of it.
        if (t < c.duration - 1e-3) {
            const float ramp = float(t) / c.duration;
            // With a 3 s fade, t = 0.75 gives a ramp of 0.25: a fade-out is then at 0.8 * 0.75 =
            // 0.6 and a fade-in at 0.8 * 0.25 = 0.2.
            EXPECT_NEAR(v, out ? kLevel * (1 - ramp) : kLevel * ramp, 1e-3) << "t=" << t;
            EXPECT_TRUE(playing()) << "t=" << t;
            EXPECT_TRUE(out ? v <= last : v >= last) << "t=" << t;
        } else if (t > c.duration + 1e-3) {
            if (out) {
                EXPECT_TRUE(paused()) << "t=" << t;
                EXPECT_FLOAT_EQ(v, 0) << "t=" << t;
            } else {
                EXPECT_TRUE(playing()) << "t=" << t;
                EXPECT_FLOAT_EQ(v, kLevel) << "the fade-in ends at the starting level, not just below it";
            }
        }
        last = v;
    }
    // Game time, not real time: at 1.3 the same fade takes fewer frames.
    EXPECT_NEAR(frames, (c.duration + 0.1) * 60 / c.timeScale, 2);
    EXPECT_EQ(playsOf(kMusic), 1) << "the track resumes; it is never started a second time";
}

INSTANTIATE_TEST_SUITE_P(Fades, FadeTimeline,
                         ::testing::Values(FadeCase{"OutAtNormalSpeed", "FadeOut", 1.0f, 3},
                                           FadeCase{"OutAtGameSpeed", "FadeOut", 1.3f, 3},
                                           FadeCase{"OutShort", "FadeOut", 1.3f, 1.5f},
                                           FadeCase{"InAtNormalSpeed", "FadeIn", 1.0f, 3},
                                           FadeCase{"InAtGameSpeed", "FadeIn", 1.3f, 3},
                                           FadeCase{"InShort", "FadeIn", 1.3f, 1.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainAudioSourceTest, ZeroDurationsJumpStraightToTheEnd) {
    // No step follows either message, so the whole fade has to happen inside the call.
    fader->fadeOutDuration = 0;
    player->SendMessage("FadeOut");
    EXPECT_TRUE(paused());
    EXPECT_FLOAT_EQ(heard(), 0);
    fader->fadeInDuration = 0;
    player->SendMessage("FadeIn");
    EXPECT_TRUE(playing());
    EXPECT_FLOAT_EQ(heard(), kLevel);
}

TEST_F(MainAudioSourceTest, APausedGameHoldsARunningFade) {
    Time::setTimeScale(1.3f);
    player->SendMessage("FadeOut");
    // Half of the 3 s fade in game time, so the level should be near 0.4 whatever the time scale.
    test::stepSeconds(*world, 1.5);
    Time::setTimeScale(0);
    world->step(1.0f / 60);  // the game time of the frame before the pause still counts
    const float held = heard();
    EXPECT_NEAR(held, kLevel * 0.5f, 0.02f);
    // 600 frames would be 10 s at normal speed, long enough to finish the fade if it ran on real
    // time.
    test::stepFrames(*world, 600);
    EXPECT_FLOAT_EQ(heard(), held);
    EXPECT_TRUE(playing());
    Time::setTimeScale(1.3f);
    // 1.5 s before the pause and 1.6 s after it make 3.1 s, just past the end.
    test::stepSeconds(*world, 1.6);
    EXPECT_TRUE(paused());
}

// A fade-in asked for while the fade-out still runs takes over from the level reached: the music
// never jumps back up, never drops to silence and is not paused when the old fade would have ended.
TEST_F(MainAudioSourceTest, AFadeInCutsARunningFadeOutShort) {
    player->SendMessage("FadeOut");
    test::stepSeconds(*world, 1.0);
    const float reached = heard();
    // One third of the fade is over, which leaves about 0.533 of the 0.8.
    EXPECT_NEAR(reached, kLevel * 2 / 3, 0.02f);
    player->SendMessage("FadeIn");
    float last = heard();
    EXPECT_NEAR(last, reached, 1e-4) << "no jump";
    // 5 s covers the moment when the old fade would have ended, 2 s from here, and the whole of
    // the new one. A fade-out still running would pull the level down or pause the voice.
    for (int i = 0; i < 60 * 5; ++i) {
        world->step(1.0f / 60);
        EXPECT_GE(heard(), last - 1e-6f) << "frame " << i;
        EXPECT_TRUE(playing()) << "frame " << i;
        last = heard();
    }
    EXPECT_FLOAT_EQ(heard(), kLevel);
    // Neither the fade that was cut short nor the finished one may stay in the world.
    EXPECT_EQ(world->sequenceCount(), 0u);
}

TEST_F(MainAudioSourceTest, AFadeOutCutsARunningFadeInShort) {
    silence();
    player->SendMessage("FadeIn");
    test::stepSeconds(*world, 1.0);
    const float reached = heard();
    EXPECT_NEAR(reached, kLevel / 3, 0.02f);
    player->SendMessage("FadeOut");
    float last = heard();
    EXPECT_NEAR(last, reached, 1e-4);
    // The new fade takes its full 3 s even from the lower level: it still plays after 2.9 s and is
    // paused after 3.1 s.
    test::stepSeconds(*world, 2.9);
    EXPECT_LT(heard(), reached);
    EXPECT_TRUE(playing());
    test::stepSeconds(*world, 0.2);
    EXPECT_TRUE(paused());
    EXPECT_FLOAT_EQ(heard(), 0);
}

TEST_F(MainAudioSourceTest, AFadeInOnPlayingMusicDoesNotDropItToSilence) {
    // The music is already at its starting level, so a ramp that began from 0 would show in the
    // first frame.
    player->SendMessage("FadeIn");
    for (int i = 0; i < 60 * 4; ++i) {
        world->step(1.0f / 60);
        EXPECT_FLOAT_EQ(heard(), kLevel) << "frame " << i;
    }
    EXPECT_TRUE(playing());
    EXPECT_EQ(playsOf(kMusic), 1);
}

TEST_F(MainAudioSourceTest, AFadeInStartsMusicThatWasStopped) {
    music->Stop();
    player->SendMessage("FadeIn");
    ASSERT_TRUE(music->isPlaying());
    EXPECT_FLOAT_EQ(heard(), 0) << "started silent, not at full level for a frame";
    test::stepSeconds(*world, 3.1);
    EXPECT_FLOAT_EQ(heard(), kLevel);
    const auto plays = rec().plays();
    // The first play is the one from SetUp; the second is the fade-in starting the stopped music
    // again, in a loop and from volume 0.
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_TRUE(plays.back().loop);
    EXPECT_FLOAT_EQ(plays.back().volume, 0);
}

// The battle controller may send "FadeOut" from its own start, in the frame both objects appear.
TEST_F(MainAudioSourceTest, AFadeBeforeTheMusicStartedKeepsTheStartingLevel) {
    GameObject& go = world->CreateGameObject("MainAudio2");
    AudioSource& src = addSource(go, kMusic, 0.5f);
    src.Play();
    auto& early = go.AddComponent<MainAudioSource>();
    // The world has not been stepped since the component was added, so the message arrives before
    // its start.
    ASSERT_FALSE(early.started());
    go.SendMessage("FadeOut");
    test::stepSeconds(*world, 3.1);
    EXPECT_TRUE(early.started());
    // The level has to be taken before the fade lowers it; otherwise the fade-in below would come
    // back quieter than 0.5.
    EXPECT_FLOAT_EQ(early.initialVolume, 0.5f);
    go.SendMessage("FadeIn");
    test::stepSeconds(*world, 3.1);
    EXPECT_FLOAT_EQ(rec().voiceVolume(src.voice()), 0.5f);
}

TEST_F(MainAudioSourceTest, WithoutAnAudioSourceTheFadesDoNothing) {
    GameObject& bare = world->CreateGameObject("Bare");
    auto& f = bare.AddComponent<MainAudioSource>();
    world->step(1.0f / 60);
    bare.SendMessage("FadeOut");
    bare.SendMessage("FadeIn");
    world->step(1.0f / 60);
    EXPECT_FALSE(f.mainAudio);
    // No fade may be left waiting in the world for a source that does not exist.
    EXPECT_EQ(world->sequenceCount(), 0u);
    EXPECT_TRUE(playing()) << "another object's music is not touched";
}

}  // namespace
}  // namespace tv
