#pragma once
// Small enums that many parts of the game pass around; kept apart from the headers of the tables
// and classes that use them.
#include <cstdint>

namespace tv {

// The kinds of units, in the order of the unit table.
enum class UnitKind : std::uint8_t {
    Soldier,
    Vehicle,
    Cannon,
    Panzer,
    Tank,
    Helicopter,
    Aircraft,
    Ballistics,
    Drone
};

// The result lines a destroyed unit is counted in; cannons and drones are counted in none.
enum class KillCategory : std::uint8_t {
    Soldiers,
    Vehicles,
    LightArmored,
    HeavyArmored,
    Aircrafts,
    Ballistics,
    None
};

constexpr int kKillCategories = 6;

}  // namespace tv
