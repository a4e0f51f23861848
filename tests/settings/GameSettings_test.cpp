/*
 * Checks the start-up profile, the lookups for experience, icons, colours and countries, and the
 * interface sounds of GameSettings. The functions under test are static and keep their results in
 * static members such as PlayerName, TestMode, newColor, audioSource and clip, which survive from
 * one test to the next. The fixture therefore replaces only the settings store, while the sound
 * test clears the members it has filled. Start-up tests write the stored values first, call
 * OnBeforeSceneLoad, and then compare both the store and the static members.
 */
#include "settings/GameSettings.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/store/SettingsStore.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tv {
namespace {

class GameSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { SettingsStore::openInMemory(); }
    // Opens an empty store again afterwards, so stored names and ranks do not reach tests outside
    // this fixture.
    void TearDown() override { SettingsStore::openInMemory(); }
};

// Not seeded: the name comes from wherever the generator stands (tests/app checks that new
// installations draw different names).
TEST_F(GameSettingsTest, FirstRunWritesAValidProfile) {
    GameSettings::OnBeforeSceneLoad();
    const std::string name = SettingsStore::GetString("PlayerName");
    // Six letters and four digits make ten. This has to stop the test on failure, because
    // substr(6) throws for a name shorter than six characters.
    ASSERT_EQ(name.size(), 10u) << name;
    EXPECT_EQ(name.substr(0, 6), "Player");
    EXPECT_TRUE(std::all_of(name.begin() + 6, name.end(), [](char c) { return c >= '0' && c <= '9'; }))
        << name;
    const int n = std::stoi(name.substr(6));
    // The lower bound keeps the number at four digits without padding, which is what the fixed
    // length of ten depends on.
    EXPECT_GE(n, 1001);
    EXPECT_LE(n, 9999);
    EXPECT_EQ(GameSettings::PlayerName, name);
    EXPECT_EQ(SettingsStore::GetString("PlayerFlag"), "EmptyFlag");
    EXPECT_EQ(SettingsStore::GetInt("PlayerRank"), 1);
    EXPECT_EQ(SettingsStore::GetInt("LastLevel"), 1);
    EXPECT_EQ(SettingsStore::GetInt("ActiveLevel"), 1);
    EXPECT_EQ(SettingsStore::GetString("VersionNo"), Application::version());
    EXPECT_FALSE(GameSettings::TestMode);
    EXPECT_EQ(Application::targetFrameRate, 300);
    EXPECT_FALSE(SettingsStore::HasKey("CameraOff")) << "a new installation starts with the camera on";
}

// Separates what a start resets from what it keeps: SoundOff goes from 1 back to 0 and rank 0
// becomes 1, while level, name and flag stay as stored.
TEST_F(GameSettingsTest, EveryStartSwitchesSoundOnAndRepairsARankOfZero) {
    SettingsStore::SetInt("SoundOff", 1);
    SettingsStore::SetInt("PlayerRank", 0);
    SettingsStore::SetInt("LastLevel", 57);
    SettingsStore::SetString("PlayerName", "Ayse");
    SettingsStore::SetString("PlayerFlag", "Turkey");
    GameSettings::OnBeforeSceneLoad();
    EXPECT_EQ(SettingsStore::GetInt("SoundOff"), 0);
    EXPECT_EQ(SettingsStore::GetInt("PlayerRank"), 1);
    EXPECT_EQ(SettingsStore::GetInt("LastLevel"), 57) << "existing progress is kept";
    EXPECT_EQ(SettingsStore::GetString("PlayerName"), "Ayse");
    EXPECT_EQ(GameSettings::PlayerFlag, "Turkey");
}

TEST_F(GameSettingsTest, TheTestModeNameSwitchesTestModeOn) {
    // The name is taken from GameSettings itself, so this test holds no copy of it that could fall
    // out of step.
    SettingsStore::SetString("PlayerName", GameSettings::testModePlayerName());
    log::Capture cap;
    GameSettings::OnBeforeSceneLoad();
    EXPECT_TRUE(GameSettings::TestMode);
    EXPECT_TRUE(cap.contains("Test Modu Aktif!"));
    EXPECT_EQ(SettingsStore::GetString("VersionNo"), "Test Mode - " + Application::version());

    // One extra letter must be enough to miss, so the whole name is compared. The second start
    // also shows that the mode is worked out anew each time, and that the version text loses its
    // prefix again.
    SettingsStore::SetString("PlayerName", GameSettings::testModePlayerName() + "x");
    GameSettings::OnBeforeSceneLoad();
    EXPECT_FALSE(GameSettings::TestMode);
    EXPECT_EQ(SettingsStore::GetString("VersionNo"), Application::version());
}

TEST_F(GameSettingsTest, MaxExpFollowsTheRankTable) {
    // Ranks 11 and 12 give 6000 per rank (11 * 6000 = 66000), and so does a negative rank: -1
    // gives -6000. Rank 10 gives 50000, not 60000, so it still follows the table's own numbers.
    const std::pair<int, int> cases[] = {{0, 0},      {1, 1800},   {2, 2500},   {5, 10000},
                                         {10, 50000}, {11, 66000}, {12, 72000}, {-1, -6000}};
    for (auto [rank, exp] : cases) {
        SettingsStore::SetInt("PlayerRank", rank);
        EXPECT_EQ(GameSettings::GetMaxExp(), exp) << "rank " << rank;
    }
}

// A name must match in full and in case. Numbers outside a family, such as Soldier_Type7, and near
// misses, such as Tank_Type10, which begins like Tank_Type1, all lead to the empty square.
TEST_F(GameSettingsTest, ItemIconsByExactName) {
    const std::pair<const char*, const char*> cases[] = {
        {"Soldier_Type1", "SquareImages/SqSoldiers/Square_type1b"},
        {"Soldier_Type6", "SquareImages/SqSoldiers/Square_type6b"},
        {"Soldier_Type7", "SquareImages/SqEmpty"},
        {"Vehicle_Type5", "SquareImages/SqVehicles/SqVehicle_type5b"},
        {"Ballistics_Type3", "SquareImages/SqBallistics/SqBallistics_type3b"},
        {"Aircraft_Type2", "SquareImages/SqAircrafts/SqAircraft_type2b"},
        {"Drone_Type1", "SquareImages/SqDrones/SqDrone_type1b"},
        {"Drone_Type2", "SquareImages/SqEmpty"},
        {"soldier_type1", "SquareImages/SqEmpty"},
        {"Tank_Type0", "SquareImages/SqEmpty"},
        {"Tank_Type10", "SquareImages/SqEmpty"},
        {"", "SquareImages/SqEmpty"},
    };
    for (auto [item, path] : cases) EXPECT_EQ(GameSettings::GetImagePath(item), path) << item;

    // Even an empty item name yields a usable sprite, so callers get a picture and not a null
    // reference. A sprite's name is the last part of its path.
    SpriteRef empty = GameSettings::GetImage("");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->name, "SqEmpty");
    SpriteRef tank = GameSettings::GetImage("Tank_Type3");
    ASSERT_TRUE(tank);
    EXPECT_EQ(tank->name, "SqTank_type3b");
}

TEST_F(GameSettingsTest, ColoursFromHexText) {
    log::Capture cap;
    // Each pair of hex digits is divided by 255: 4E is 78, so red is about 0.306. Without a fourth
    // pair the alpha is 1.
    const Color c = GameSettings::GetColor("#4EB5FF");
    EXPECT_FLOAT_EQ(c.r, 0x4E / 255.0f);
    EXPECT_FLOAT_EQ(c.g, 0xB5 / 255.0f);
    EXPECT_FLOAT_EQ(c.b, 1.0f);
    EXPECT_FLOAT_EQ(c.a, 1.0f);
    EXPECT_EQ(GameSettings::newColor, c);
    // The fourth pair is alpha: 80 is 128, giving about 0.502. This is also the last valid colour
    // before the failures below, which the final check depends on.
    EXPECT_FLOAT_EQ(GameSettings::GetColor("#00000080").a, 128 / 255.0f);
    EXPECT_TRUE(cap.lines().empty());

    // In order: no leading hash, five digits, a letter that is not hex, nothing at all, and seven
    // digits.
    for (const char* bad : {"4EB5FF", "#4EB5F", "#4EB5FG", "", "#4EB5FF0"}) {
        cap.clear();
        const Color g = GameSettings::GetColor(bad);
        // Opaque green is the answer to unreadable text. It is only returned; newColor does not
        // take it.
        EXPECT_EQ(g, (Color{0, 1, 0, 1})) << bad;
        EXPECT_TRUE(cap.contains("GetColor hatası. Renk donusturulemedi.")) << bad;
    }
    EXPECT_EQ(GameSettings::newColor, (Color{0, 0, 0, 128 / 255.0f}))
        << "a failure keeps the last good colour";
}

TEST_F(GameSettingsTest, CountryListIsAFreshCopyEachTime) {
    auto a = GameSettings::GetCountryList();
    auto b = GameSettings::GetCountryList();
    ASSERT_EQ(a.size(), 225u);
    EXPECT_EQ(a.front(), "Afghanistan");
    EXPECT_EQ(a.back(), "Zimbabwe");
    // An entry with an accent and an underscore, compared byte for byte, so a change of the text
    // encoding would show up here.
    EXPECT_EQ(a[47], "Côte_d'Ivoire");
    // Writing to one list must touch neither the copy taken earlier nor one fetched later.
    a[0] = "changed";
    EXPECT_EQ(b[0], "Afghanistan");
    EXPECT_EQ(GameSettings::GetCountryList()[0], "Afghanistan");
}

// Follows PlaySound through four stages: no music player, a player with music running, a sound
// file that does not exist, and a player that has lost its tag.
TEST_F(GameSettingsTest, InterfaceSoundsPlayOnceOnTheMusicPlayer) {
    Audio::openHeadless();
    {
        // The inner scope destroys the world and its audio source before Audio::shutdown runs at
        // the end.
        World world;
        log::Capture cap;
        GameSettings::PlaySound("click1");
        EXPECT_EQ(GameSettings::audioSource, nullptr);
        EXPECT_TRUE(Audio::recorder()->plays().empty()) << "no music player: nothing plays";
        EXPECT_TRUE(cap.lines().empty()) << "and nothing is said";

        GameObject& player = world.CreateGameObject("MainAudio");
        player.setTag("MainAudio");
        auto& src = player.AddComponent<AudioSource>();
        // Leaves the explicit Play below as the one start of the music.
        src.playOnAwake = false;
        // The music loops, which gives meaning to the later check that a sound played over it does
        // not.
        src.loop = true;
        src.clip = Audio::LoadClip("Sounds/Music/menumusic");
        src.setVolume(0.3f);
        src.Play();

        struct Case {
            const char* name;
            float scale;
        };
        // The scale multiplies the player's own volume of 0.3: click2 with scale 3 is heard at
        // 0.9, click1 with scale 1 at 0.3.
        const Case cases[] = {{"click1", 1},    {"click2", 3},   {"levelup", 3},
                              {"failsound", 3}, {"expsound", 1}, {"AllSounds/radio1", 1}};
        for (const Case& c : cases) {
            // Drops the start of the music in the first round and the previous sound in later
            // ones, so exactly one play is left to count.
            Audio::recorder()->clearCalls();
            GameSettings::PlaySound(c.name);
            EXPECT_EQ(GameSettings::audioSource, &src);
            ASSERT_TRUE(GameSettings::clip) << c.name;
            EXPECT_EQ(GameSettings::clip->path, std::string("Sounds/") + c.name);
            const auto plays = Audio::recorder()->plays();
            ASSERT_EQ(plays.size(), 1u) << c.name;
            EXPECT_EQ(plays[0].clip, std::string("Sounds/") + c.name);
            EXPECT_FALSE(plays[0].loop);
            EXPECT_FLOAT_EQ(plays[0].volume, 0.3f * c.scale) << c.name;
            EXPECT_TRUE(src.isPlaying()) << "on top of the music, which goes on";
        }
        EXPECT_TRUE(cap.lines().empty());

        Audio::recorder()->clearCalls();
        // An unknown name also clears the clip left by the last good sound, so a stale one cannot
        // be mistaken for it.
        GameSettings::PlaySound("nosuchsound");
        EXPECT_TRUE(Audio::recorder()->plays().empty());
        EXPECT_FALSE(GameSettings::clip);
        EXPECT_EQ(cap.count("Ses dosyası bulunamadı: nosuchsound"), 1);
        EXPECT_EQ(cap.lines().size(), 1u) << "reported once, in the game's words";

        // The player object still exists and was used a moment ago. Silence now means the tag is
        // looked up on every call and the remembered source is not simply reused.
        player.setTag("Untagged");
        Audio::recorder()->clearCalls();
        GameSettings::PlaySound("click1");
        EXPECT_TRUE(Audio::recorder()->plays().empty());
    }
    // The source belonged to the world just destroyed and the clip to the audio system about to
    // shut down, so both static members are cleared before later tests can meet them.
    GameSettings::audioSource = nullptr;
    GameSettings::clip.reset();
    Audio::shutdown();
}

}  // namespace
}  // namespace tv
