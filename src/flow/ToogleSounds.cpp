#include "flow/ToogleSounds.h"

#include "platform/audio/AudioListener.h"
#include "platform/core/GameObject.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Toggle.h"

namespace tv {

TV_REFLECT(ToogleSounds) {
    r.op("SoundOnOff", &ToogleSounds::SoundOnOff);
}

// Sound muted in a battle stays muted in the menus; a toggle left showing "on" would lie.
void ToogleSounds::Start() {
    if (Toggle* t = gameObject().GetComponentInChildren<Toggle>()) {
        t->SetIsOnWithoutNotify(SettingsStore::GetInt("SoundOff") != 1);
    }
}

void ToogleSounds::SoundOnOff() {
    Toggle* t = gameObject().GetComponentInChildren<Toggle>();
    if (!t) return;
    const bool on = t->isOn();
    SettingsStore::SetInt("SoundOff", on ? 0 : 1);
    AudioListener::setVolume(on ? 1.0f : 0.0f);
}

}  // namespace tv
