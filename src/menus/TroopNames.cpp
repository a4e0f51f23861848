/*
 * Turns item names into display names by walking a fixed compile-time table from the top. The
 * array size is written out, so a new row needs the count of 42 raised with it, or the code does
 * not compile.
 */
#include "menus/TroopNames.h"

#include <array>
#include <utility>

namespace tv::menus {
namespace {

// Named after what the pictures show (tools/units/layout.json's roles), short enough for a card.
constexpr std::array<std::pair<std::string_view, std::string_view>, 42> kNames = {{
    {"Soldier_Type1", "Rifleman"},
    {"Soldier_Type2", "Grenadier"},
    {"Soldier_Type3", "Sniper"},
    {"Soldier_Type4", "Commando"},
    {"Soldier_Type5", "Machine Gunner"},
    {"Soldier_Type6", "Anti-Tank"},
    {"Vehicle_Type1", "Utility Car"},
    {"Vehicle_Type2", "Light Truck"},
    {"Vehicle_Type3", "Armoured Car"},
    {"Vehicle_Type4", "Troop Carrier"},
    {"Vehicle_Type5", "Fighting Vehicle"},
    {"Cannon_Type1", "Field Gun"},
    {"Cannon_Type2", "Anti-Tank Gun"},
    {"Cannon_Type3", "Howitzer"},
    {"Cannon_Type4", "Heavy Howitzer"},
    {"Cannon_Type5", "Siege Gun"},
    {"Panzer_Type1", "Assault Panzer"},
    {"Panzer_Type2", "Medium Panzer"},
    {"Panzer_Type3", "Heavy Panzer"},
    {"Panzer_Type4", "Sloped Panzer"},
    {"Panzer_Type5", "Super Panzer"},
    {"Tank_Type1", "Light Tank"},
    {"Tank_Type2", "Medium Tank"},
    {"Tank_Type3", "Battle Tank"},
    {"Tank_Type4", "Heavy Tank"},
    {"Tank_Type5", "Super-Heavy Tank"},
    {"Helicopter_Type1", "Scout Helicopter"},
    {"Helicopter_Type2", "Attack Helicopter"},
    {"Helicopter_Type3", "Heavy Attacker"},
    {"Helicopter_Type4", "Gunship"},
    {"Helicopter_Type5", "Tandem Rotor"},
    {"Aircraft_Type1", "Fighter-Bomber"},
    {"Aircraft_Type2", "Jet Fighter"},
    {"Aircraft_Type3", "Strike Jet"},
    {"Aircraft_Type4", "Bomber"},
    {"Aircraft_Type5", "Heavy Bomber"},
    {"Ballistics_Type1", "Rocket Pickup"},
    {"Ballistics_Type2", "Rocket Truck"},
    {"Ballistics_Type3", "Heavy Rockets"},
    {"Ballistics_Type4", "Missile Truck"},
    {"Ballistics_Type5", "Strategic Missile"},
    {"Drone_Type1", "Strike Drone"},
}};

}  // namespace

// The comparison is exact, including case: "Soldier_Type2" gives "Grenadier", while
// "soldier_type2" comes back unchanged. An empty name matches no row and returns empty.
std::string troopName(std::string_view item) {
    for (const auto& [key, name] : kNames) {
        // The result is a string of its own, so it stays valid after the caller's item text is
        // gone.
        if (key == item) return std::string(name);
    }
    return std::string(item);
}

}  // namespace tv::menus
