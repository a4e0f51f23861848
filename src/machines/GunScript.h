#pragma once
// The burst gun of soldiers, tanks' second guns and attack helicopters: on Shoot it fires
// shootCount bullets shootWaitTime apart, each with a shot sound by bullet and side. A shot is
// skipped while maxGunLimit or more objects tagged "bullet" exist in the scene.
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

#include <string>

namespace tv {

class AudioSource;

class GunScript : public Behaviour {
    TV_COMPONENT(GunScript, Behaviour)

public:
    static constexpr const char* kBulletFolder = "Prefabs/Bullets/";
    static constexpr const char* kBulletTag = "bullet";

    std::string bulletName;
    int count = 0;  // shots of the running burst; 0 when idle
    float shootCount = 5;
    float shootWaitTime = 0.2f;
    std::string parentTag;
    Ref<GameObject> bullet;
    Ref<GameObject> bulletPref;
    Ref<AudioSource> aSource;
    AudioClipPtr aClip;
    float volume = 0.5f;
    Ref<GameObject> topParent;
    int maxGunLimit = 0;

    void Start() override;
    void OnDisable() override;

    void Shoot();
    AudioClipPtr GetAudioClip();
    void ShootCannon2();

    // The bullet cap by the owner's name.
    static int LimitFor(const std::string& ownerName);

private:
    Task Burst();
};

}  // namespace tv
