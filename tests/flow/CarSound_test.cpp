/*
 * Checks a vehicle's engine sound in two layers: first the plain functions that choose the kind of
 * engine from a unit's name and the loudness from a speed, then the component at work on an object
 * in a world. The component tests build a unit, add CarSound and step the world, which lets the
 * component pick up its source, body and clip. They then read the recorder, so the checks cover
 * the voice that is heard as well as the fields of the source. The fixture keeps the body of the
 * unit made last, and the tests set its velocity to drive the loudness.
 */
#include "flow/CarSound.h"
#include "flow/AudioFixture.h"
#include "platform/physics/PhysicsSystem.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace tv {
namespace {

struct TankCase {
    const char* name;
    bool tank;
};

// The match is exact once the "(Clone)" suffixes are gone: a capital letter or a trailing space
// fails it, and a doubled suffix still passes. Of the panzer names only types 2 and 4 count as
// tanks, while the tank names pass from 1 to 5.
TEST(CarSoundIsTank, ByUnitNameWithoutClone) {
    const TankCase cases[] = {
        {"tank_type1", true},
        {"tank_type2(Clone)", true},
        {"tank_type3", true},
        {"tank_type4", true},
        {"tank_type5(Clone)", true},
        {"panzer_type2", true},
        {"panzer_type4(Clone)", true},
        {"panzer_type1", false},
        {"panzer_type3(Clone)", false},
        {"panzer_type5", false},
        {"vehicle_type1", false},
        {"vehicle_type5(Clone)", false},
        {"tank_type6", false},
        {"Tank_Type1", false},
        {"tank_type1 ", false},
        {"", false},
        {"tank_type1(Clone)(Clone)", true},
        {"soldier_type1", false},
    };
    for (const TankCase& c : cases) EXPECT_EQ(CarSound::IsTank(c.name), c.tank) << '"' << c.name << '"';
}

struct SpeedCase {
    float speed;
    float volume;
};

TEST(CarSoundVolume, FollowsTheSpeed) {
    const SpeedCase cases[] = {
        {0, 0},     {-1, 0}, {0.1f, 0.11f}, {0.3f, 0.33f}, {0.5f, 0.55f}, {0.9f, 0.99f},
        {0.91f, 1}, {1, 1},  {4.99f, 1},    {5, 1},        {7.5f, 1},     {100, 1},
    };
    // With a maxSpeed of 5 and a factor of 0.9 the expected values are speed / 5 + speed * 0.9,
    // held between 0 and 1. A speed of 0.3 gives 0.06 + 0.27 = 0.33, and 0.91 gives 1.001, which
    // is cut to 1.
    for (const SpeedCase& c : cases) {
        EXPECT_NEAR(CarSound::VolumeForSpeed(c.speed, 5, 0.9f), c.volume, 1e-5) << "speed " << c.speed;
    }
    // A slow engine setting: the base part alone reaches full only at maxSpeed.
    EXPECT_NEAR(CarSound::VolumeForSpeed(1, 2, 0), 0.5f, 1e-6);
    // 3 / 2 is 1.5, so this needs the upper limit.
    EXPECT_NEAR(CarSound::VolumeForSpeed(3, 2, 0), 1, 1e-6);
    EXPECT_NEAR(CarSound::VolumeForSpeed(1, 0, 0), 1, 1e-6) << "no division by a zero maxSpeed";
}

class CarSoundTest : public test::AudioFixture {
protected:
    // Each call replaces `body`, so a test that makes several units sees only the last one's body
    // through it.
    GameObject& unit(const std::string& name) {
        GameObject& go = world->CreateGameObject(name);
        body = &go.AddComponent<Rigidbody2D>();
        return go;
    }
    Rigidbody2D* body = nullptr;
};

struct ClipCase {
    const char* unit;
    const char* clip;
};

TEST_F(CarSoundTest, StartsTheEngineLoopOfItsKind) {
    const ClipCase cases[] = {
        {"panzer_type3(Clone)", "Sounds/AllSounds/sndcar"},
        {"panzer_type4(Clone)", "Sounds/AllSounds/sndtank"},
        {"vehicle_type2(Clone)", "Sounds/AllSounds/sndcar"},
        {"tank_type1(Clone)", "Sounds/AllSounds/sndtank"},
    };
    for (const ClipCase& c : cases) {
        // Forgets the plays of the earlier cases, so that plays[0] belongs to this unit.
        rec().clearCalls();
        GameObject& go = unit(c.unit);
        auto& sound = go.AddComponent<CarSound>();
        world->step(1.0f / 60);
        ASSERT_TRUE(sound.soundSource) << c.unit;
        EXPECT_EQ(sound.soundSource.get(), go.GetComponent<AudioSource>()) << "added when missing";
        EXPECT_EQ(sound.carRigidbody.get(), body);
        ASSERT_TRUE(sound.aClip);
        EXPECT_EQ(sound.aClip->path, c.clip);
        const auto plays = rec().plays();
        ASSERT_EQ(plays.size(), 1u) << c.unit;
        EXPECT_EQ(plays[0].clip, c.clip) << c.unit;
        EXPECT_TRUE(plays[0].loop);
        EXPECT_FLOAT_EQ(plays[0].volume, 0) << "a unit spawned standing is not heard";
        // The voice is checked only after one more step, which gives the destruction time to reach
        // the recorder.
        world->Destroy(&go);
        world->step(1.0f / 60);
        EXPECT_FALSE(rec().isPlaying(plays[0].voice)) << "the loop ends with the unit";
    }
}

TEST_F(CarSoundTest, UsesTheUnitsOwnSourceWhenItHasOne) {
    GameObject& go = unit("tank_type2(Clone)");
    // The source starts with the wrong clip and not playing, so the component has to replace the
    // clip, set the loop and start it on this same source.
    AudioSource& own = addSource(go, "Sounds/AllSounds/sndcar", 0.4f);
    auto& sound = go.AddComponent<CarSound>();
    world->step(1.0f / 60);
    EXPECT_EQ(sound.soundSource.get(), &own);
    EXPECT_EQ(go.GetComponents<AudioSource>().size(), 1u);
    EXPECT_EQ(own.clip->path, "Sounds/AllSounds/sndtank");
    EXPECT_TRUE(own.loop);
    EXPECT_TRUE(own.isPlaying());
}

TEST_F(CarSoundTest, LoudnessFollowsTheBodyEveryFrame) {
    GameObject& go = unit("vehicle_type1(Clone)");
    auto& sound = go.AddComponent<CarSound>();
    world->step(1.0f / 60);
    // Read once, so that each speed below is checked on the voice that began in the first step.
    const VoiceId voice = sound.soundSource->voice();
    const SpeedCase steps[] = {{0.3f, 0.33f}, {0, 0}, {2, 1}, {0.1f, 0.11f}};
    for (const SpeedCase& s : steps) {
        body->setVelocity({0, s.speed});  // any direction: the length counts
        world->step(1.0f / 60);
        EXPECT_NEAR(rec().voiceVolume(voice), s.volume, 1e-5) << "speed " << s.speed;
    }
    // The length is sqrt(0.0324 + 0.0576) = 0.3, so a negative x does not count as a negative
    // speed.
    body->setVelocity({-0.18f, 0.24f});  // an enemy driving left at 0.3
    world->step(1.0f / 60);
    EXPECT_NEAR(rec().voiceVolume(voice), 0.33f, 1e-5);
}

TEST_F(CarSoundTest, ReadsTheSimulatedBody) {
    // Without gravity the body keeps its 0.5 along x. Half a second moves it about 0.25, above the
    // 0.2 checked below, and the volume is 0.1 + 0.45 = 0.55.
    PhysicsSystem::install(*world).setGravity({0, 0});
    GameObject& go = unit("tank_type4(Clone)");
    auto& sound = go.AddComponent<CarSound>();
    body->setVelocity({0.5f, 0});
    test::stepSeconds(*world, 0.5);
    EXPECT_NEAR(glm::length(body->velocity()), 0.5f, 1e-3);
    EXPECT_NEAR(rec().voiceVolume(sound.soundSource->voice()), 0.55f, 1e-3);
    EXPECT_GT(go.transform().position().x, 0.2f) << "the body really moved";
}

TEST_F(CarSoundTest, WithoutABodyTheEngineIsSilent) {
    GameObject& go = world->CreateGameObject("vehicle_type3(Clone)");
    auto& sound = go.AddComponent<CarSound>();
    test::stepFrames(*world, 3);
    EXPECT_FALSE(sound.carRigidbody);
    // The loop still runs, at volume 0: a missing body means silence, not a missing voice.
    EXPECT_TRUE(sound.soundSource->isPlaying());
    EXPECT_FLOAT_EQ(rec().voiceVolume(sound.soundSource->voice()), 0);
}

}  // namespace
}  // namespace tv
