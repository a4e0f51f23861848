#pragma once
// What the menus call a troop type: a short name a player reads ("Grenadier"), from the item name
// the store keeps ("Soldier_Type2").
#include <string>
#include <string_view>

namespace tv::menus {

// The troop's name; the item name itself for one the table does not know.
std::string troopName(std::string_view item);

}  // namespace tv::menus
