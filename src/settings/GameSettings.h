#pragma once
// The player profile's defaults, process-wide values and the shared catalogues (countries, item
// icons, colours, interface sounds). A static class: never instantiated.
#include "platform/core/Object.h"
#include "platform/core/Types.h"
#include "platform/render/Sprite.h"

#include <string>
#include <vector>

namespace tv {

class AudioSource;
class AudioClip;

class GameSettings {
public:
    GameSettings() = delete;

    static inline std::string PlayerName;
    static inline std::string PlayerFlag;
    static inline std::string VersionNo = "V 1.0.0";
    static inline bool TestMode = false;
    static inline float TimeScale = 1.3f;
    static inline Color newColor;
    static inline Ref<AudioSource> audioSource;
    static inline std::shared_ptr<const AudioClip> clip;

    // Runs once per application run, before the first scene is loaded.
    static void OnBeforeSceneLoad();
    // Writes the first-run defaults for the keys that are missing.
    static void GetPlayerSettings();
    // The experience needed to complete the player's current rank.
    static int GetMaxExp();

    static std::vector<std::string> GetCountryList();
    // A flag's country as the player reads it: "American_Samoa" is "American Samoa"; the flag of
    // no country ("EmptyFlag", or none) has no name.
    static std::string CountryName(const std::string& flag);
    // The square icon of a troop item ("Soldier_Type1"); the empty-slot icon for anything else.
    static SpriteRef GetImage(const std::string& typeName);
    static std::string GetImagePath(const std::string& typeName);
    // "#RRGGBB" or "#RRGGBBAA"; anything else logs a warning and gives pure green.
    static Color GetColor(const std::string& hexColor);
    // One interface sound on the persistent music player, on top of what it plays.
    static void PlaySound(const std::string& clipName);
    // The reward hook: the manager tagged "AdsManager" grants the claimed reward at once; with no
    // manager there is no reward.
    static void ShowRewardedAds();

    // The configured player name that switches test mode on.
    static std::string testModePlayerName();
};

}  // namespace tv
