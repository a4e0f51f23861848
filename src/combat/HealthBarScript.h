#pragma once
// The health bar every destructible unit carries as its direct child "HealthBar(Clone)": full and
// current health, a coloured fill over the unit, and the one-time dispatch of the unit's death.
// Projectiles reach it by the message "Damage" with an int; units call Damage directly.
#include "platform/core/Component.h"
#include "platform/core/Types.h"

#include <string>
#include <string_view>

namespace tv {

class Image;

class HealthBarScript : public Behaviour {
    TV_COMPONENT(HealthBarScript, Behaviour)

public:
    static constexpr const char* kPrefab = "Prefabs/Other/HealthBar";
    static constexpr const char* kChildName = "HealthBar(Clone)";

    float HealthVal = 0;
    float Health = 0;  // may go below 0
    Ref<Image> img;
    Vec3 healthPos{0, 0, 0};
    bool fin = false;  // the unit's death has been dispatched

    void Start() override;

    void GetHealthValue();
    void ResetHealthBar(bool isLeft);
    Vec3 GetHealthPosition(const std::string& parentname);
    void Damage(int hitVal);

    // Health and bar position from the unit table, by unit name ("(Clone)" is removed).
    static float HealthFor(std::string_view unitName);
    static Vec3 PositionFor(std::string_view unitName);
    // A spawned copy's name without its "(Clone)": the asset name the tables are keyed by.
    static std::string WithoutClone(std::string_view objectName);
    // The bar of a unit: its direct child "HealthBar(Clone)", if it carries the script.
    static HealthBarScript* Of(const GameObject& unit);
};

}  // namespace tv
