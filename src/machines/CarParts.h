#pragma once
// What transport vehicles and tanks share: their wheel motors, the dust they raise while driving,
// the effects of their wreck, and the heavy-weapon lines of the event log.
#include "platform/core/Types.h"

#include <string>
#include <string_view>

namespace tv {

class GameObject;

class CarParts {
public:
    static constexpr const char* kDustName = "CarDust(Clone)";
    static constexpr const char* kDust = "Prefabs/Explotions/CarDust";
    static constexpr const char* kBurn = "Prefabs/Explotions/VehicleBurnEffect";
    static constexpr const char* kImpact = "Prefabs/Explotions/CarImpact";

    // Every motorised wheel joint of `car` (and of its descendants too, when asked) to `speed`;
    // each joint keeps its maximum torque.
    static void SetMotors(GameObject& car, float speed, bool descendants = true);
    // Mirrors the anchors of the joints on `car` itself, for a car turned round about y.
    static void MirrorAnchors(GameObject& car);
    // Spawns the dust as a child named "CarDust(Clone)", unless the car has one (a stopped dust
    // is not started again).
    static void AddDust(GameObject& car);
    static void RemoveDust(GameObject& car);
    // Spawns an effect at `at`, unrotated, as a child of `car` with the given local scale.
    static GameObject* AttachEffect(GameObject& car, const char* path, Vec3 at, float scale);

    // Event log lines of machines, in one shape for every heavy weapon: the shooter, then what
    // it fired ("weapon": the asset name) and where the shot started.
    static void LogShot(std::string_view event, const GameObject& shooter, const std::string& weapon,
                        Vec3 from);
    // The machine becomes a wreck: its parts show their burnt sprites, and the log notes it.
    static void ShowWreck(GameObject& car);
};

}  // namespace tv
