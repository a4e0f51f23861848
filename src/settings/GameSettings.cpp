#include "settings/GameSettings.h"

#include "platform/assets/Assets.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/store/SettingsStore.h"

#include <array>

namespace tv {
namespace {

constexpr std::array<int, 10> kRankExp = {1800, 2500, 5000, 7500, 10000, 15000, 20000, 26000, 35000, 50000};

// Item kind as stored ("Soldier_Type") → icon path before the type number, and how many types exist.
struct IconFamily {
    const char* prefix;
    const char* iconPrefix;
    int types;
};
constexpr IconFamily kIcons[] = {
    {"Soldier_Type", "SquareImages/SqSoldiers/Square_type", 6},
    {"Vehicle_Type", "SquareImages/SqVehicles/SqVehicle_type", 5},
    {"Cannon_Type", "SquareImages/SqCannons/SqCannon_type", 5},
    {"Panzer_Type", "SquareImages/SqPanzers/SqPanzer_type", 5},
    {"Tank_Type", "SquareImages/SqTanks/SqTank_type", 5},
    {"Helicopter_Type", "SquareImages/SqHelicopters/SqHelicopter_type", 5},
    {"Aircraft_Type", "SquareImages/SqAircrafts/SqAircraft_type", 5},
    {"Ballistics_Type", "SquareImages/SqBallistics/SqBallistics_type", 5},
    {"Drone_Type", "SquareImages/SqDrones/SqDrone_type", 1},
};

const char* const kCountries[] = {
    "Afghanistan", "Albania", "Algeria", "American_Samoa", "Andorra", "Angola", "Anguilla",
    "Antigua_and_Barbuda", "Argentina", "Armenia", "Aruba", "Australia", "Austria", "Azerbaijan", "Bahamas",
    "Bahrain", "Bangladesh", "Barbados", "Belarus", "Belgium", "Belize", "Benin", "Bermuda", "Bhutan", "Bolivia",
    "Bosnia", "Botswana", "Brazil", "British_Virgin_Islands", "Brunei", "Bulgaria", "Burkina_Faso", "Burundi",
    "Cambodia", "Cameroon", "Canada", "Cape_Verde", "Cayman_Islands", "Central_African_Republic", "Chad", "Chile",
    "China", "Christmas_Island", "Colombia", "Comoros", "Cook_Islands", "Costa_Rica", "Côte_d'Ivoire", "Croatia",
    "Cuba", "Cyprus", "Cyprus_Northern", "Czech_Republic", "Democratic_Republic_of_the_Congo", "Denmark",
    "Djibouti", "Dominica", "Dominican_Republic", "Ecuador", "Egypt", "El_Salvador", "Equatorial_Guinea",
    "Eritrea", "Estonia", "Ethiopia", "Falkland_Islands", "Faroe_Islands", "Fiji", "Finland", "France",
    "French_Polynesia", "Gabon", "Gambia", "Georgia", "Germany", "Ghana", "Gibraltar", "Greece", "Greenland",
    "Grenada", "Guam", "Guatemala", "Guinea", "Guinea_Bissau", "Guyana", "Haiti", "Honduras", "Hong_Kong",
    "Hungary", "Iceland", "India", "Indonesia", "Iran", "Iraq", "Ireland", "Israel", "Italy", "Jamaica", "Japan",
    "Jordan", "Kazakhstan", "Kenya", "Kiribati", "Kuwait", "Kyrgyzstan", "Laos", "Latvia", "Lebanon", "Lesotho",
    "Liberia", "Libya", "Liechtenstein", "Lithuania", "Luxembourg", "Macao", "Macedonia", "Madagascar", "Malawi",
    "Malaysia", "Maldives", "Mali", "Malta", "Marshall_Islands", "Martinique", "Mauritania", "Mauritius",
    "Mexico", "Micronesia", "Moldova", "Monaco", "Mongolia", "Montserrat", "Morocco", "Mozambique", "Myanmar",
    "Namibia", "Nauru", "Nepal", "Netherlands", "Netherlands_Antilles", "New_Zealand", "Nicaragua", "Niger",
    "Nigeria", "Niue", "Norfolk_Island", "North_Korea", "Norway", "Oman", "Pakistan", "Palau", "Palestine",
    "Panama", "Papua_New_Guinea", "Paraguay", "Peru", "Philippines", "Pitcairn_Islands", "Poland", "Portugal",
    "Puerto_Rico", "Qatar", "Republic_of_the_Congo", "Romania", "Russian_Federation", "Rwanda",
    "Saint_Kitts_and_Nevis", "Saint_Lucia", "Saint_Pierre", "Saint_Vicent_and_the_Grenadines", "Samoa",
    "San_Marino", "Sao_Tomé_and_Príncipe", "Saudi_Arabia", "Senegal", "Serbia_and_Montenegro", "Seychelles",
    "Sierra_Leone", "Singapore", "Slovakia", "Slovenia", "Soloman_Islands", "Somalia", "South_Africa",
    "South_Georgia", "South_Korea", "Soviet_Union", "Spain", "Sri_Lanka", "Sudan", "Suriname", "Swaziland",
    "Sweden", "Switzerland", "Syria", "Taiwan", "Tajikistan", "Tanzania", "Thailand", "Tibet", "Timor-Leste",
    "Togo", "Tonga", "Trinidad_and_Tobago", "Tunisia", "Turkey", "Turkmenistan", "Turks_and_Caicos_Islands",
    "Tuvalu", "UAE", "Uganda", "Ukraine", "United_Kingdom", "United_States_of_America", "Uruguay",
    "US_Virgin_Islands", "Uzbekistan", "Vanuatu", "Vatican_City", "Venezuela", "Vietnam", "Wallis_and_Futuna",
    "Yemen", "Zambia", "Zimbabwe",
};
static_assert(std::size(kCountries) == 225);

void beforeFirstScene() { GameSettings::OnBeforeSceneLoad(); }

}  // namespace

TV_BEFORE_FIRST_SCENE(beforeFirstScene);

std::string GameSettings::testModePlayerName() { return TV_TEST_MODE_PLAYER_NAME; }

void GameSettings::OnBeforeSceneLoad() {
    Application::targetFrameRate = 300;
    VersionNo = Application::version();
    SettingsStore::SetString("VersionNo", VersionNo);
    SettingsStore::SetInt("SoundOff", 0);
    GetPlayerSettings();
    if (SettingsStore::GetString("PlayerName") == testModePlayerName()) {
        TestMode = true;
        log::info("settings", "Test Modu Aktif!");
        VersionNo = "Test Mode - " + Application::version();
        SettingsStore::SetString("VersionNo", VersionNo);
    } else {
        TestMode = false;
    }
}

void GameSettings::GetPlayerSettings() {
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
    return r * 6000;
}

std::vector<std::string> GameSettings::GetCountryList() { return {std::begin(kCountries), std::end(kCountries)}; }

std::string GameSettings::GetImagePath(const std::string& typeName) {
    for (const IconFamily& f : kIcons) {
        const std::string_view prefix = f.prefix;
        if (typeName.size() != prefix.size() + 1 || typeName.compare(0, prefix.size(), prefix) != 0) continue;
        const char digit = typeName.back();
        if (digit >= '1' && digit < char('1' + f.types)) return std::string(f.iconPrefix) + digit + "b";
    }
    return "SquareImages/SqEmpty";
}

SpriteRef GameSettings::GetImage(const std::string& typeName) { return Sprites::load(GetImagePath(typeName)); }

Color GameSettings::GetColor(const std::string& hexColor) {
    if (parseHexColor(hexColor, newColor)) return newColor;
    log::warn("settings", "GetColor hatası. Renk donusturulemedi.");
    return {0, 1, 0, 1};
}

void GameSettings::PlaySound(const std::string& clipName) {
    World* world = World::currentOrNull();
    GameObject* player = world ? world->FindWithTag("MainAudio") : nullptr;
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
    const bool loud = clipName == "click2" || clipName == "levelup" || clipName == "failsound";
    audioSource->PlayOneShot(loaded, loud ? 3.0f : 1.0f);
}

}  // namespace tv
