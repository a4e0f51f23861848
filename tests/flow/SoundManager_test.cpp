/*
 * Checks which death cry the sound manager plays, when it stays silent, and how a single manager
 * per scene is kept. The fixture builds a manager with its own audio source and ten clips, and a
 * recorder lists the plays that reach the audio device. Tests compare the manager's last draw with
 * the newest recorded play. The fixed seeds make the draws repeat from run to run.
 */
#include "flow/SoundManager.h"
#include "flow/AudioFixture.h"
#include "platform/assets/Assets.h"
#include "platform/core/Random.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace tv {
namespace {

// Clip names count from 1 while draws count from 0, so draw n belongs to cry(n + 1).
std::string cry(int n) {
    return "Sounds/DyingSounds/dyingsound" + std::to_string(n);
}

class SoundManagerTest : public test::AudioFixture {
protected:
    // The audio source goes on before the manager, so it is there whenever the manager looks for
    // it. It has no clip of its own and a level of 0.7, which the volume check later expects.
    SoundManager& manager(const char* name = "SoundManager") {
        GameObject& go = world->CreateGameObject(name);
        go.setTag("SoundManager");
        addSource(go, {}, 0.7f);
        auto& m = go.AddComponent<SoundManager>();
        m.dyingSound1 = Audio::LoadClip(cry(1));
        m.dyingSound2 = Audio::LoadClip(cry(2));
        m.dyingSound3 = Audio::LoadClip(cry(3));
        m.dyingSound4 = Audio::LoadClip(cry(4));
        m.dyingSound5 = Audio::LoadClip(cry(5));
        m.dyingSound6 = Audio::LoadClip(cry(6));
        m.dyingSound7 = Audio::LoadClip(cry(7));
        m.dyingSound8 = Audio::LoadClip(cry(8));
        m.dyingSound9 = Audio::LoadClip(cry(9));
        m.gunSound = Audio::LoadClip("Sounds/AllSounds/shtbullet2");
        return m;
    }
};

// The first manager holds the instance as soon as both are added, before any frame has run. The
// second one's object is gone after one step, which the tag count and the lookup by name both
// confirm.
TEST_F(SoundManagerTest, TheFirstManagerStaysAndASecondRemovesItself) {
    SoundManager& first = manager("First");
    SoundManager& second = manager("Second");
    EXPECT_EQ(SoundManager::instance.get(), &first);
    world->step(1.0f / 60);
    EXPECT_EQ(world->FindGameObjectsWithTag("SoundManager").size(), 1u);
    EXPECT_EQ(world->Find("Second"), nullptr);
    (void)second;
    ASSERT_TRUE(SoundManager::instance);
    EXPECT_EQ(first.audioSource.get(), first.gameObject().GetComponent<AudioSource>());

    // The manager lives with its scene: once it is gone the next scene's manager takes over.
    world->Destroy(&first.gameObject());
    // The step carries out the destruction; after it the instance reads as empty and is free for
    // the next manager.
    world->step(1.0f / 60);
    EXPECT_FALSE(SoundManager::instance);
    SoundManager& next = manager("Next");
    EXPECT_EQ(SoundManager::instance.get(), &next);
}

// Each draw names the cry that plays: 0 … 8 the nine slots, 9 nothing.
TEST_F(SoundManagerTest, ADeathPlaysTheDrawnCryOnceAtFullVolume) {
    SoundManager& m = manager();
    world->step(1.0f / 60);
    Random::seed(1907);
    std::array<int, 10> seen{};
    for (int i = 0; i < 2000; ++i) {
        // The count is taken before the call, so each draw is judged by what it alone added: one
        // play for 0 to 8, none for 9.
        const size_t before = rec().plays().size();
        m.PlayDyingSound();
        ASSERT_GE(m.randomNo, 0);
        ASSERT_LE(m.randomNo, 9);
        ++seen[size_t(m.randomNo)];
        const auto plays = rec().plays();
        if (m.randomNo == 9) {
            EXPECT_EQ(plays.size(), before) << "one draw in ten is silent";
            continue;
        }
        ASSERT_EQ(plays.size(), before + 1);
        // Draw 0 must give dyingsound1 and draw 8 dyingsound9.
        EXPECT_EQ(plays.back().clip, cry(m.randomNo + 1));
        EXPECT_FALSE(plays.back().loop);
        EXPECT_FLOAT_EQ(plays.back().volume, 0.7f) << "the source's own level, scale 1";
        world->step(1.0f / 60);
    }
    // 2000 draws over ten values give 200 each on average. The standard deviation is about 13, so
    // a margin of 60 only fails on a clearly uneven draw.
    for (int n = 0; n < 10; ++n) EXPECT_NEAR(seen[size_t(n)], 200, 60) << "draw " << n;
}

TEST_F(SoundManagerTest, AnEmptySlotPlaysNothingAndTheGunSoundPlaysOnce) {
    SoundManager& m = manager();
    // With all nine slots empty, every draw from 0 to 9 must be silent, so the outcome does not
    // depend on the random numbers. The gun sound stays set and is the only play recorded at the
    // end.
    m.dyingSound1 = m.dyingSound2 = m.dyingSound3 = m.dyingSound4 = m.dyingSound5 = nullptr;
    m.dyingSound6 = m.dyingSound7 = m.dyingSound8 = m.dyingSound9 = nullptr;
    world->step(1.0f / 60);
    for (int i = 0; i < 50; ++i) m.PlayDyingSound();
    EXPECT_TRUE(rec().plays().empty());
    m.gameObject().SendMessage("PlayGunSound");
    ASSERT_EQ(rec().plays().size(), 1u);
    EXPECT_EQ(rec().plays()[0].clip, "Sounds/AllSounds/shtbullet2");
}

// No step runs here, so the manager has not started when the deaths arrive; finding its audio
// source cannot wait for the first frame. Every draw below 9 must be heard, and at least one such
// draw is required so that the comparison is not 0 with 0.
TEST_F(SoundManagerTest, ADeathInTheFrameTheManagerAppearedIsHeard) {
    SoundManager& m = manager();
    ASSERT_FALSE(m.started());
    Random::seed(3);
    int heard = 0, drawn = 0;
    for (int i = 0; i < 20; ++i) {
        m.PlayDyingSound();
        drawn += m.randomNo < 9;
    }
    heard = int(rec().plays().size());
    EXPECT_GT(drawn, 0);
    EXPECT_EQ(heard, drawn);
}

// Reads the components straight from the loaded asset, without placing a copy in the world, so it
// checks the data as stored.
TEST_F(SoundManagerTest, ThePrefabCarriesTheNineCriesAndTheGunSound) {
    GameObject* asset = Assets::LoadPrefabStrict("Prefabs/Other/SoundManager");
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->tag(), "SoundManager");
    auto* m = asset->GetComponent<SoundManager>();
    ASSERT_NE(m, nullptr);
    ASSERT_NE(asset->GetComponent<AudioSource>(), nullptr);
    EXPECT_FALSE(asset->GetComponent<AudioSource>()->playOnAwake);
    // Listed in slot order, so index n must hold cry(n + 1); two clips swapped in the prefab would
    // fail here.
    const AudioClipPtr cries[] = {m->dyingSound1, m->dyingSound2, m->dyingSound3,
                                  m->dyingSound4, m->dyingSound5, m->dyingSound6,
                                  m->dyingSound7, m->dyingSound8, m->dyingSound9};
    for (int n = 0; n < 9; ++n) {
        ASSERT_TRUE(cries[n]) << n + 1;
        EXPECT_EQ(cries[n]->path, cry(n + 1));
    }
    ASSERT_TRUE(m->gunSound);
}

}  // namespace
}  // namespace tv
