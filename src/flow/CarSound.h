#pragma once
// The looping engine noise of a vehicle, tank or panzer; its loudness follows the unit's speed.
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/physics/Rigidbody2D.h"

#include <string_view>

namespace tv {

class CarSound : public Behaviour {
    TV_COMPONENT(CarSound, Behaviour)

public:
    Ref<AudioSource> soundSource;
    float maxSpeed = 5;              // units per second at which the base loudness is full
    float speedVolumeFactor = 0.9f;  // extra loudness per unit of speed
    Ref<Rigidbody2D> carRigidbody;
    AudioClipPtr aClip;

    // Heavy tracked units get the diesel, everything else the petrol engine.
    bool IsTank() const;
    static bool IsTank(std::string_view unitName);
    // 0 standing, full (1) from about 0.91 units per second with the defaults.
    static float VolumeForSpeed(float speed, float maxSpeed, float speedVolumeFactor);

    void Start() override;
    void Update() override;

private:
    float currentVolume() const;
};

}  // namespace tv
