/*
 * Checks that one music player lives on across scene changes while the copies that later scenes
 * bring remove themselves. The scenes are functions held by a loader: each makes a marker object
 * and instantiates the same prefab, and the battle scene also sends "FadeOut" when it starts. The
 * tests move between scenes and compare the player, its voice and the number of recorded plays
 * with those of the first visit. The survivor is held in a static reference, which has to be empty
 * again before a new world can choose its own.
 */
#include "flow/DontDestroy.h"
#include "flow/AudioFixture.h"
#include "flow/MainAudioSource.h"
#include "platform/assets/Assets.h"
#include "settings/GameSettings.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

namespace tv {
namespace {

// Compared as an exact string, both with the prefab's clip and in playsOf().
constexpr const char* kMusic = "Sounds/Music/menumusic";

// Scenes built in code; every one of them places the music player, as the game's scenes do.
class CodeScenes final : public SceneLoader {
public:
    // The transparent comparison lets find() take a string_view without building a string.
    std::map<std::string, std::function<void(World&)>, std::less<>> scenes;
    bool exists(std::string_view name) override { return scenes.find(name) != scenes.end(); }
    // The entry is used without a check, so the name must be one that exists() accepts.
    bool load(World& world, std::string_view name) override {
        scenes.find(name)->second(world);
        return true;
    }
};

// What the battle controller does when its scene starts.
class BattleStart : public Behaviour {
    TV_COMPONENT(BattleStart, Behaviour)

public:
    void Start() override {
        // The player is looked up by tag at the start, not when the scene is built, so the message
        // shows which music player the tag leads to once a second copy has been brought in.
        if (GameObject* music = world().FindWithTag("MainAudio")) music->SendMessage("FadeOut");
    }
};

TV_REFLECT(BattleStart) {}

class DontDestroyTest : public test::AudioFixture {
protected:
    void SetUp() override {
        // Runs first because it creates the world and reloads the assets; the prefab pointer is
        // taken only after that reload.
        AudioFixture::SetUp();
        GameObject* prefab = Assets::LoadPrefab("Prefabs/Other/MainAudio");
        ASSERT_NE(prefab, nullptr);
        auto withMusic = [prefab](const char* marker, bool battle) {
            // The inner function is called long after SetUp has returned, so it captures its
            // values by copy.
            return [prefab, marker, battle](World& w) {
                GameObject& m = w.CreateGameObject(marker);
                if (battle) m.AddComponent<BattleStart>();
                w.instantiateAll({prefab});
            };
        };
        scenes.scenes["LoginScene"] = withMusic("LoginMenu", false);
        scenes.scenes["MainScene"] = withMusic("Battle", true);
        world->setSceneLoader(&scenes);
    }

    std::vector<GameObject*> players() const { return world->FindGameObjectsWithTag("MainAudio", true); }

    void change(const char* scene) {
        ASSERT_TRUE(world->LoadScene(scene));
        // One step for the change to take place before the name is checked.
        world->step(1.0f / 60);
        ASSERT_EQ(world->activeSceneName(), scene);
    }

    // The world is given this loader's address. The base TearDown drops the world before the
    // members of this class are destroyed, so the address stays valid for as long as it is held.
    CodeScenes scenes;
};

TEST_F(DontDestroyTest, ThePrefabIsThePersistentMusicPlayer) {
    GameObject* asset = Assets::LoadPrefabStrict("Prefabs/Other/MainAudio");
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->tag(), "MainAudio");
    const auto& parts = asset->components();
    ASSERT_EQ(parts.size(), 3u);
    // First, so that a copy removes itself before its audio source can start a second voice.
    EXPECT_EQ(parts[0]->typeInfo().name, "DontDestroy");
    auto* src = asset->GetComponent<AudioSource>();
    ASSERT_NE(src, nullptr);
    ASSERT_TRUE(src->clip);
    EXPECT_EQ(src->clip->path, kMusic);
    EXPECT_TRUE(src->loop);
    EXPECT_TRUE(src->playOnAwake);
    EXPECT_GT(src->volume(), 0);
    ASSERT_NE(asset->GetComponent<MainAudioSource>(), nullptr);
}

// Menu → battle → menu: one player for the whole run, one music voice that never restarts, and the
// battle's fade reaches the player that survived, not the copy its scene brought.
TEST_F(DontDestroyTest, TheMusicRunsOnAcrossScenesWithASingleCopy) {
    ASSERT_TRUE(world->loadSceneNow("LoginScene"));
    world->step(1.0f / 60);
    ASSERT_EQ(players().size(), 1u);
    GameObject* player = players()[0];
    const Ref<GameObject> kept(player);
    auto* src = player->GetComponent<AudioSource>();
    // Kept for the whole test: a restart of the music would show as a different voice or a second
    // play.
    const VoiceId voice = src->voice();
    ASSERT_TRUE(rec().isPlaying(voice));
    EXPECT_EQ(DontDestroy::instance.get(), player->GetComponent<DontDestroy>());

    change("MainScene");
    EXPECT_EQ(world->Find("LoginMenu"), nullptr);
    ASSERT_NE(world->Find("Battle"), nullptr);
    ASSERT_EQ(players().size(), 1u);
    EXPECT_EQ(players()[0], kept.get());
    EXPECT_EQ(playsOf(kMusic), 1) << "the copy in the battle scene never played";
    // The count covers all voices, so it also catches a copy that plays some other clip.
    EXPECT_EQ(rec().activeVoices(), 1);
    test::stepSeconds(*world, 3.1);
    EXPECT_TRUE(rec().isPaused(voice)) << "the battle faded the persistent music out";

    GameSettings::PlaySound("click1");
    EXPECT_EQ(playsOf("Sounds/click1"), 1) << "interface sounds find the one player";

    change("LoginScene");
    player->SendMessage("FadeIn");
    test::stepSeconds(*world, 3.1);
    ASSERT_EQ(players().size(), 1u);
    EXPECT_EQ(players()[0], kept.get());
    EXPECT_TRUE(rec().isPlaying(voice));
    EXPECT_FLOAT_EQ(rec().voiceVolume(voice), player->GetComponent<MainAudioSource>()->initialVolume);
    EXPECT_EQ(playsOf(kMusic), 1);

    change("MainScene");
    // Loading the scene that is already active brings one more copy, which has to go as well.
    change("MainScene");  // a restart reloads the battle
    EXPECT_EQ(players().size(), 1u);
    EXPECT_EQ(players()[0], kept.get());
    EXPECT_EQ(playsOf(kMusic), 1);
}

TEST_F(DontDestroyTest, TheFirstCopyOfARunIsTheOneThatStays) {
    GameObject& first = world->CreateGameObject("First");
    auto& keep = first.AddComponent<DontDestroy>();
    GameObject& second = world->CreateGameObject("Second");
    // The child is there before the copy is recognised, so the removal has to take it along. The
    // single root checked below shows that it was not left behind.
    GameObject& child = world->CreateGameObject("Child", &second);
    // The decision falls inside AddComponent: `first` already holds the place, so this object is
    // switched off before any step and is gone after the next one.
    second.AddComponent<DontDestroy>();
    EXPECT_FALSE(second.activeSelf()) << "a copy is out of the way at once";
    world->step(1.0f / 60);
    EXPECT_EQ(DontDestroy::instance.get(), &keep);
    EXPECT_TRUE(first.persistent());
    EXPECT_EQ(world->Find("Second"), nullptr);
    EXPECT_EQ(world->roots().size(), 1u);
    (void)child;

    // A new run (a new world) starts with no survivor: its first copy stays.
    world.reset();
    // The reference is static and outlives the world. If it still counted as set, the first copy
    // of the next world would take itself for a second one.
    EXPECT_FALSE(DontDestroy::instance);
    world = std::make_unique<World>();
    GameObject& fresh = world->CreateGameObject("Fresh");
    auto& again = fresh.AddComponent<DontDestroy>();
    EXPECT_EQ(DontDestroy::instance.get(), &again);
}

}  // namespace
}  // namespace tv
