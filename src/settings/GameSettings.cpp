/*
 * Prepares the player's stored state before the first scene and answers shared lookups for ranks,
 * countries, unit images, colours and sounds. OnBeforeSceneLoad() runs through the hook registered
 * below, sets the version and sound values, lets GetPlayerSettings() fill gaps in the store and
 * then decides on test mode. The lookups can be called from then on and give a fallback for
 * unknown input.
 */
#include "settings/GameSettings.h"

#include "platform/assets/Assets.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/store/SettingsStore.h"
#include "settings/table/Units.h"

#include <algorithm>
#include <array>

namespace tv {
namespace {

// Indexed by rank minus one: rank 1 needs 1800, rank 10 needs 50000.
constexpr std::array<int, 10> kRankExp = {1800, 2500, 5000, 7500, 10000, 15000, 20000, 26000, 35000, 50000};

// Generated from table/countries.tsv, the list the flag generator also reads.
const char* const kCountries[] = {
#include "settings/Countries.inc"
};
// Stops the build when the generated list gains or loses an entry unnoticed.
static_assert(std::size(kCountries) == 225);

void beforeFirstScene() {
    GameSettings::OnBeforeSceneLoad();
}

}  // namespace

TV_BEFORE_FIRST_SCENE(beforeFirstScene);

std::string GameSettings::testModePlayerName() {
    return TV_TEST_MODE_PLAYER_NAME;
}

void GameSettings::OnBeforeSceneLoad() {
    Application::targetFrameRate = 300;
    VersionNo = Application::version();
    SettingsStore::SetString("VersionNo", VersionNo);
    SettingsStore::SetInt("SoundOff", 0);
    // Must come before the test mode check, which reads the player name that this call may have
    // just created.
    GetPlayerSettings();
    if (SettingsStore::GetString("PlayerName") == testModePlayerName()) {
        TestMode = true;
        log::info("settings", "Test Modu Aktif!");
        VersionNo = "Test Mode - " + Application::version();
        // Replaces the plain version stored above, so that readers of the store see the test mode
        // mark too.
        SettingsStore::SetString("VersionNo", VersionNo);
    } else {
        TestMode = false;
    }
}

void GameSettings::GetPlayerSettings() {
    // Ranks and levels count from 1, so 0 is taken as not yet set; values already stored are left
    // alone.
    if (SettingsStore::GetInt("PlayerRank") == 0) SettingsStore::SetInt("PlayerRank", 1);
    if (SettingsStore::GetInt("LastLevel") == 0) SettingsStore::SetInt("LastLevel", 1);
    if (SettingsStore::GetInt("ActiveLevel") == 0) SettingsStore::SetInt("ActiveLevel", 1);
    PlayerName = SettingsStore::GetString("PlayerName");
    if (PlayerName.empty()) {
        PlayerName = "Player" + std::to_string(Random::Range(1001, 9999));
        SettingsStore::SetString("PlayerName", PlayerName);
    }
    PlayerFlag = SettingsStore::GetString("PlayerFlag");
    if (PlayerFlag.empty()) {
        PlayerFlag = "EmptyFlag";
        SettingsStore::SetString("PlayerFlag", PlayerFlag);
    }
}

int GameSettings::GetMaxExp() {
    const int r = SettingsStore::GetInt("PlayerRank");
    if (r >= 1 && r <= 10) return kRankExp[size_t(r - 1)];
    // Past the table the need grows evenly: rank 11 gives 66000, rank 12 gives 72000.
    return r * 6000;
}

std::vector<std::string> GameSettings::GetCountryList() {
    return {std::begin(kCountries), std::end(kCountries)};
}

// Flag names double as country names: "New_Zealand" becomes "New Zealand", while the placeholder
// flag gives an empty name.
std::string GameSettings::CountryName(const std::string& flag) {
    if (flag == "EmptyFlag") return {};
    std::string name = flag;
    std::replace(name.begin(), name.end(), '_', ' ');
    return name;
}

std::string GameSettings::GetImagePath(const std::string& typeName) {
    const UnitRow* row = findItem(typeName);
    return row ? std::string(row->icon) : "SquareImages/SqEmpty";
}

SpriteRef GameSettings::GetImage(const std::string& typeName) {
    return Sprites::load(GetImagePath(typeName));
}

Color GameSettings::GetColor(const std::string& hexColor) {
    if (parseHexColor(hexColor, newColor)) return newColor;
    log::warn("settings", "GetColor hatası. Renk donusturulemedi.");
    // Opaque green stands in for text that cannot be parsed, so callers always get a colour.
    return {0, 1, 0, 1};
}

void GameSettings::PlaySound(const std::string& clipName) {
    World* world = World::currentOrNull();
    GameObject* player = world ? world->FindWithTag("MainAudio") : nullptr;
    // Looked up on every call, because the tagged player can change with the scene. Without a
    // world, a player or a source the call ends silently.
    audioSource = player ? player->GetComponent<AudioSource>() : nullptr;
    if (!audioSource) return;
    const std::string path = "Sounds/" + clipName;
    // Asked of the assets first so that a missing sound is reported in the game's own words only.
    AudioClipPtr loaded = Assets::resolve(path, {".wav", ".ogg"}) ? Audio::LoadClip(path) : nullptr;
    clip = loaded;
    if (!loaded) {
        log::error("settings", "Ses dosyası bulunamadı: {}", clipName);
        return;
    }
    // These three clips play at a volume factor of 3, all others at 1.
    const bool loud = clipName == "click2" || clipName == "levelup" || clipName == "failsound";
    audioSource->PlayOneShot(loaded, loud ? 3.0f : 1.0f);
}

}  // namespace tv
