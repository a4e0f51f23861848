/*
 * Checks playback from the source component down to the backend without an audio device: a
 * headless backend records the calls it gets, and the tests read that record back. The fixture
 * opens the backend, then adds the audio system to its world. A source turns its own clip, volume
 * and loop flag into backend calls and keeps the voice number of its main sound, by which later
 * volume, pause and stop calls find it. The last test puts in a backend that counts decodes, to
 * pin when a clip is read and how often.
 */
#include "platform/audio/AudioSource.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/Log.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

namespace tv {
namespace {

using Op = AudioCall::Op;

struct AudioWorld : ::testing::Test {
    AudioWorld() {
        Audio::openHeadless();
        world.addSystem<AudioSystem>();
    }
    // A destructor's body runs before the members go, so the audio shuts down while the world and
    // its sources still exist.
    ~AudioWorld() override { Audio::shutdown(); }
    // Fetched afresh on each call, not kept, because a test may open a second headless backend and
    // must then read the new recorder.
    RecordingAudioBackend& rec() { return *Audio::recorder(); }
    // The flag and the clip are set after AddComponent has woken the component, so playOnAwake
    // cannot start the sound by itself here; a test that wants that calls OnEnable again.
    AudioSource& source(bool playOnAwake = false, const char* clip = nullptr) {
        GameObject& go = world.CreateGameObject("Audio Source");
        auto& s = go.AddComponent<AudioSource>();
        s.playOnAwake = playOnAwake;
        if (clip) s.clip = Audio::LoadClip(clip);
        return s;
    }
    World world;
};

TEST_F(AudioWorld, ClipsLoadByResourcePathOnceAndAMissingOneIsNull) {
    AudioClipPtr a = Audio::LoadClip("Sounds/click1");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->name, "click1");
    EXPECT_EQ(Audio::LoadClip("sounds/CLICK1"), a) << "cached, whatever the case";
    // The capture has to stand before the first failing lookup, since the second one says nothing.
    log::Capture cap;
    EXPECT_FALSE(Audio::LoadClip("Sounds/nothing_here"));
    EXPECT_FALSE(Audio::LoadClip("Sounds/nothing_here"));
    EXPECT_EQ(cap.count("no sound 'Sounds/nothing_here'"), 1) << "said once";
}

TEST_F(AudioWorld, PlayLoopVolumePauseAndStopAreRecorded) {
    AudioSource& s = source(false, "Sounds/click1");
    s.loop = true;
    s.setVolume(0.5f);
    s.Play();
    ASSERT_EQ(rec().plays().size(), 1u);
    EXPECT_EQ(rec().plays()[0].clip, "Sounds/click1");
    EXPECT_FLOAT_EQ(rec().plays()[0].volume, 0.5f);
    EXPECT_TRUE(rec().plays()[0].loop);
    EXPECT_TRUE(s.isPlaying());
    s.setVolume(0.2f);  // a fade step reaches the playing voice
    EXPECT_FLOAT_EQ(rec().voiceVolume(s.voice()), 0.2f);
    s.Pause();
    EXPECT_FALSE(s.isPlaying());
    s.UnPause();
    EXPECT_TRUE(s.isPlaying());
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
    std::vector<Op> ops;
    for (const AudioCall& c : rec().calls()) {
        if (c.op != Op::Master) ops.push_back(c.op);
    }
    // Two volumes were set but one Volume call is recorded: the 0.5 came before there was a voice
    // and went out as an argument of Play. UnPause gives Resume on the same voice, not a second
    // Play.
    EXPECT_EQ(ops, (std::vector<Op>{Op::Play, Op::Volume, Op::Pause, Op::Resume, Op::Stop}));
    s.setVolume(3);
    EXPECT_FLOAT_EQ(s.volume(), 1.0f) << "a source's volume stays in 0..1";
}

TEST_F(AudioWorld, OneShotsPlayOnTopAtTheirVolumeScale) {
    AudioSource& s = source(false, "Sounds/click1");
    s.loop = true;
    s.setVolume(0.4f);
    s.Play();
    const VoiceId main = s.voice();
    s.PlayOneShot(Audio::LoadClip("Sounds/click2"), 3);
    s.PlayOneShot(Audio::LoadClip("Sounds/click2"), 0.5f);
    const auto plays = rec().plays();
    ASSERT_EQ(plays.size(), 3u);
    // The scale multiplies the source's volume, 0.4 * 3 = 1.2, and the product is not held to 1 as
    // setVolume's value is. The second shot gives 0.4 * 0.5 = 0.2.
    EXPECT_FLOAT_EQ(plays[1].volume, 1.2f);
    // A one-shot does not take over the source's loop flag; looping, it would not end by itself.
    EXPECT_FALSE(plays[1].loop);
    EXPECT_FLOAT_EQ(plays[2].volume, 0.2f);
    EXPECT_TRUE(rec().isPlaying(main)) << "the main voice goes on";
    EXPECT_EQ(rec().activeVoices(), 3);
    s.PlayOneShot(nullptr, 1);
    EXPECT_EQ(rec().plays().size(), 3u) << "no clip, no sound";
}

TEST_F(AudioWorld, VoicesEndAfterTheirClipsLengthOfRealTime) {
    // Lookups are cached, so this is the same clip object that the source gets below.
    AudioClipPtr clip = Audio::LoadClip("Sounds/click1");
    AudioSource& s = source(false, "Sounds/click1");
    s.Play();
    ASSERT_TRUE(s.isPlaying());
    ASSERT_GT(clip->length, 0.0f);
    world.clock().timeScale = 0;  // sounds run on real time, paused game or not
    // A frame is 1/60 s. Cutting to int loses up to one frame, and the 2 makes up for it with one
    // to spare: 0.12 s gives 7.2, cut to 7, so 9 frames or 0.15 s.
    test::stepFrames(world, int(clip->length * 60) + 2);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioWorld, PlayOnAwakeAndTheObjectsLifeStartAndEndTheSound) {
    AudioSource& s = source(true, "Sounds/click1");
    s.OnEnable();  // clip given after the component woke
    EXPECT_TRUE(s.isPlaying());
    s.gameObject().SetActive(false);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(rec().calls().back().op, Op::Stop);
}

TEST_F(AudioWorld, TheMasterVolumeIsTheListenersAndReachesTheBackend) {
    AudioListener::setVolume(0);
    EXPECT_FLOAT_EQ(rec().masterVolume(), 0.0f);
    EXPECT_FLOAT_EQ(Audio::masterVolume(), 0.0f);
    EXPECT_EQ(rec().calls().back().op, Op::Master);
    AudioListener::setVolume(1);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
    AudioListener::setVolume(0);
    Audio::openHeadless();  // a new backend starts at the same master volume
    EXPECT_FLOAT_EQ(rec().masterVolume(), 0.0f);
}

TEST_F(AudioWorld, ClipFieldsInDataAreResourcePaths) {
    GameObject& go = world.CreateGameObject("Tank");
    auto& s = go.AddComponent<AudioSource>();
    const FieldInfo* f = AudioSource::staticType().findField("clip");
    ASSERT_NE(f, nullptr);
    // Resolves no object and no prefab, which shows that a clip field is read from its path alone.
    struct NoFile : LoadContext {
        GameObject* findInFile(std::string_view) override { return nullptr; }
        GameObject* prefab(std::string_view) override { return nullptr; }
    } ctx;
    f->read(s, "Sounds/click2", ctx);
    ASSERT_TRUE(s.clip);
    EXPECT_EQ(s.clip->name, "click2");
    // In data a missing sound is an error, where LoadClip just returns null. A number is refused
    // as well.
    EXPECT_THROW(f->read(s, "Sounds/missing", ctx), ValueError);
    EXPECT_THROW(f->read(s, 3, ctx), ValueError);
}

}  // namespace
}  // namespace tv

namespace tv {
namespace {

// A recorder that counts decodes and cannot read one file.
class CountingBackend final : public AudioBackend {
public:
    std::string_view name() const override { return "counting"; }
    // Counted before the refusal, so failed tries show in loads too. There is no decoded data, so
    // the backend's own address serves as a handle that is not null.
    bool load(AudioClip& clip) override {
        ++loads;
        if (clip.name == "click2") return false;
        clip.handle = this;
        clip.owner = this;
        return true;
    }
    void unload(AudioClip& clip) override {
        clip.handle = nullptr;
        clip.owner = nullptr;
    }
    // Counts up before returning, so the first voice is 1 and 0 is not given out.
    VoiceId play(AudioClip&, float, bool) override { return ++voices; }
    void setVolume(VoiceId, float) override {}
    void pause(VoiceId) override {}
    void resume(VoiceId) override {}
    void stop(VoiceId) override {}
    bool isPlaying(VoiceId) const override { return false; }
    bool isPaused(VoiceId) const override { return false; }
    void setMasterVolume(float) override {}
    int loads = 0;
    VoiceId voices = 0;
};

TEST(AudioClips, ASoundIsDecodedOnceOnItsFirstPlayAndAFailureIsNotRetried) {
    auto owned = std::make_unique<CountingBackend>();
    // Moving the unique_ptr leaves the object where it is, so this reference holds until another
    // backend takes its place; loads is not read after that.
    CountingBackend& backend = *owned;
    Audio::setBackend(std::move(owned));
    {
        // The inner block ends the world and its source before Audio::shutdown().
        World world;
        world.addSystem<AudioSystem>();
        AudioSource& s = world.CreateGameObject("Audio Source").AddComponent<AudioSource>();
        s.clip = Audio::LoadClip("Sounds/click1");
        ASSERT_TRUE(s.clip);
        EXPECT_EQ(backend.loads, 0) << "found, not decoded";
        s.Play();
        s.Play();
        s.PlayOneShot(s.clip);
        EXPECT_EQ(backend.loads, 1);

        log::Capture cap;
        const AudioClipPtr broken = Audio::LoadClip("Sounds/click2");
        ASSERT_TRUE(broken);
        for (int i = 0; i < 3; ++i) s.PlayOneShot(broken);
        // One decode of click1 and one failed try of click2 make 2, although click2 was asked for
        // three times.
        EXPECT_EQ(backend.loads, 2) << "one try for the file that cannot be read";
        const auto lines = cap.lines();
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const log::Line& l) {
                                    return l.message.starts_with("cannot read the sound 'Sounds/click2'");
                                }),
                  1);

        // Another backend (a device opened later) tries again.
        Audio::setBackend(std::make_unique<CountingBackend>());
        // Asks for click1, because CountingBackend refuses click2 whichever instance is in use.
        EXPECT_TRUE(Audio::prepare(*s.clip));
    }
    Audio::shutdown();
}

}  // namespace
}  // namespace tv
