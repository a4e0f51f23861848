#pragma once
// A bomb, cannon shell or rocket: explodes on its first physical collision with an object of
// another name. Its effect, push, radius, damage and debris come from a table by asset name.
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

#include <string>
#include <string_view>

namespace tv {

struct Collision2D;

class BombScript : public Behaviour {
    TV_COMPONENT(BombScript, Behaviour)

public:
    std::string explotion;      // effect under "Prefabs/Explotions/"
    std::string dustExplotion;  // launch dust under "Prefabs/Explotions/", empty for none
    float explosionForce = 0;
    float explosionRadius = 0;
    float damage = 0;          // whole numbers
    std::string expRocksType;  // debris under "Prefabs/", empty for none
    AudioClipPtr clip;

    void Start() override;
    void OnCollisionEnter2D(Collision2D& collision) override;

    void SetSettings();
    void HitDamage();
    void Explode();

    struct Settings {
        const char* explotion;
        const char* dustExplotion;
        float explosionForce;
        float explosionRadius;
        float damage;
        const char* expRocksType;
    };
    // The row for a projectile's name ("(Clone)" is removed); unknown names get the default row.
    static const Settings& SettingsFor(std::string_view objectName);

private:
    // The explosion: effect, damage, push, debris and sound, then the projectile goes.
    void Detonate();
};

}  // namespace tv
