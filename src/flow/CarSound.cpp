#include "flow/CarSound.h"
#include "platform/core/Names.h"

#include "platform/audio/Audio.h"
#include "platform/core/GameObject.h"

#include <algorithm>
#include <array>
#include <glm/geometric.hpp>
#include <string>

namespace tv {

TV_REFLECT(CarSound) {
    r.field("soundSource", &CarSound::soundSource);
    r.field("maxSpeed", &CarSound::maxSpeed);
    r.field("speedVolumeFactor", &CarSound::speedVolumeFactor);
    r.field("carRigidbody", &CarSound::carRigidbody);
    r.field("aClip", &CarSound::aClip);
}

namespace {

constexpr std::array<std::string_view, 7> kTanks = {"tank_type1", "tank_type2",   "tank_type3",  "tank_type4",
                                                    "tank_type5", "panzer_type2", "panzer_type4"};

}  // namespace

bool CarSound::IsTank(std::string_view unitName) {
    const std::string name = withoutClone(unitName);
    return std::find(kTanks.begin(), kTanks.end(), name) != kTanks.end();
}

bool CarSound::IsTank() const {
    return IsTank(gameObject().name());
}

// The base part is capped at full loudness once the speed reaches maxSpeed; the speed part
// then takes it over 1 almost at once, and the source plays anything above 1 at full volume.
float CarSound::VolumeForSpeed(float speed, float maxSpeed, float speedVolumeFactor) {
    if (speed <= 0) return 0;
    const float base = (maxSpeed <= 0 || speed >= maxSpeed) ? 1.0f : speed / maxSpeed;
    return std::clamp(base + speed * speedVolumeFactor, 0.0f, 1.0f);
}

float CarSound::currentVolume() const {
    const float speed = carRigidbody ? glm::length(carRigidbody->velocity()) : 0.0f;
    return VolumeForSpeed(speed, maxSpeed, speedVolumeFactor);
}

void CarSound::Start() {
    GameObject& go = gameObject();
    soundSource = go.GetComponent<AudioSource>();
    if (!soundSource) soundSource = &go.AddComponent<AudioSource>();
    soundSource->loop = true;
    carRigidbody = go.GetComponent<Rigidbody2D>();
    if (!carRigidbody) carRigidbody = go.GetComponentInChildren<Rigidbody2D>();
    aClip = Audio::LoadClip(IsTank() ? "Sounds/AllSounds/sndtank" : "Sounds/AllSounds/sndcar");
    soundSource->clip = aClip;
    // Starts at the loudness of its current speed, so a unit spawned standing is not heard for a frame.
    soundSource->setVolume(currentVolume());
    soundSource->Play();
}

void CarSound::Update() {
    if (!soundSource) return;
    const float v = currentVolume();
    if (v != soundSource->volume()) soundSource->setVolume(v);
}

}  // namespace tv
