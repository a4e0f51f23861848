/*
 * Handles the battle screen's sound and camera switches, its radio sounds and the form that picks
 * a map. The switches keep three things in step: the stored flag, the pair of buttons and, for
 * sound, the listener's volume. UpdateSettings rebuilds the buttons and the volume from the stored
 * flags, while the four toggle handlers change them together with the flag. Map choices pass from
 * text fields through a strict number parser into the store before the game restarts.
 */
#include "battle/GameManager.h"

#include "battle/BattleUi.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/InputField.h"
#include "settings/GameSettings.h"

#include <charconv>
#include <optional>
#include <string_view>

namespace tv {

using namespace battle;

namespace {

struct RadioSound {
    const char* clip;
    float volume;
};
constexpr RadioSound kRunSounds[] = {{"Sounds/RadioSounds/radiosound5", 2},
                                     {"Sounds/RadioSounds/radiosound6", 1},
                                     {"Sounds/RadioSounds/radiosound7", 0.5f}};
constexpr RadioSound kButtonSounds[] = {
    {"Sounds/AllSounds/radio1", 1}, {"Sounds/AllSounds/radio2", 1}, {"Sounds/AllSounds/radio3", 1}};

void playRadio(AudioSource* player, const RadioSound (&choices)[3]) {
    const RadioSound& s = choices[Random::Range(1, 3) - 1];
    if (player) player->PlayOneShot(Audio::LoadClip(s.clip), s.volume);
}

// A whole number with an optional sign and nothing else around it.
std::optional<int> wholeNumber(std::string_view s) {
    // from_chars accepts a leading minus but no plus, so the plus is dropped here: "+12" becomes
    // "12" and gives 12.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    int v = 0;
    const char* end = s.data() + s.size();
    const auto [p, ec] = std::from_chars(s.data(), end, v);
    // The whole text must be used up: "12a" stops at the a and is refused, as are an empty text
    // and a number too large for an int.
    if (s.empty() || ec != std::errc() || p != end) return std::nullopt;
    return v;
}

// The field's whole number; a text that is not one is logged under the key it was meant for.
std::optional<int> fieldNumber(const Ref<InputField>& field, const char* key) {
    // A missing field counts as empty text, so it takes the same logged failure as a bad entry.
    const std::string text = field ? field->text() : std::string();
    const auto v = wholeNumber(text);
    if (!v) log::error("battle", "{}: '{}' is not a whole number", key, text);
    return v;
}

}  // namespace

// The camera reads "CameraOff" from the store itself; these only keep the buttons and the key.
void GameManager::UpdateSettings() {
    // Only a stored 1 mutes; any other value leaves the sound on.
    const bool muted = SettingsStore::GetInt("SoundOff") == 1;
    setShown(SoundOnButton, !muted);
    setShown(SoundOffButton, muted);
    AudioListener::setVolume(muted ? 0.0f : 1.0f);

    const bool cameraOff = SettingsStore::GetInt("CameraOff") == 1;
    setShown(CameraOnButton, !cameraOff);
    setShown(CameraOffButton, cameraOff);
}

// Each toggle button names the state it shows: pressing "sound on" mutes.
void GameManager::SoundOn() {
    AudioListener::setVolume(0);
    setShown(SoundOnButton, false);
    setShown(SoundOffButton, true);
    SettingsStore::SetInt("SoundOff", 1);
}

void GameManager::SoundOff() {
    AudioListener::setVolume(1);
    setShown(SoundOnButton, true);
    setShown(SoundOffButton, false);
    SettingsStore::SetInt("SoundOff", 0);
}

void GameManager::CameraOn() {
    setShown(CameraOnButton, false);
    setShown(CameraOffButton, true);
    SettingsStore::SetInt("CameraOff", 1);
}

void GameManager::CameraOff() {
    setShown(CameraOnButton, true);
    setShown(CameraOffButton, false);
    SettingsStore::SetInt("CameraOff", 0);
}

void GameManager::RunSound() {
    playRadio(audio.get(), kRunSounds);
}

void GameManager::CreateButtonSound() {
    playRadio(audio.get(), kButtonSounds);
}

void GameManager::ShowRewarded() {
    GameSettings::ShowRewardedAds();
}

// Stores each number as soon as it parses, so a bad ground number leaves the new map number stored
// and skips the restart.
void GameManager::SaveMap() {
    const auto map = fieldNumber(mapNo, "MapNo");
    if (!map) return;
    SettingsStore::SetInt("MapNo", *map);
    const auto ground = fieldNumber(groundNo, "GroundNo");
    if (!ground) return;
    SettingsStore::SetInt("GroundNo", *ground);
    RestartGame();
}

}  // namespace tv
