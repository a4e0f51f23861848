/*
 * Holds the fixed data of the unit kinds and of the single units, and answers lookups by unit
 * name, item name, kind and type, or enemy code. Callers get pointers, references and spans into
 * constant tables, which stay valid for the whole run and are not to be freed; a pointer lookup
 * that finds nothing gives null. The kind rows are indexed directly by UnitKind, so their order is
 * checked at compile time, while the unit rows are searched from the top and the first match wins.
 * Kill categories and experience are read from the unit rows, with the kind as a fallback for
 * names that have no row.
 */
#include "settings/table/Units.h"

#include "platform/core/Names.h"

#include <array>

namespace tv {
namespace {

// The rows must follow the order of UnitKind, because kindRow uses the enum value as the index.
// The lower-case name has to equal the part of the unit names before the underscore, since
// findKind compares the two. The enemy codes run from 1 for the soldier to 8 for the ballistics,
// and 0 on the drone means it has none. The soldier's "soldierleft" and "soldierright" are the
// same texts that sideLayer gives for the soldier family.
constexpr UnitKindRow kKinds[] = {
    {UnitKind::Soldier, "soldier", "Prefabs/Supports/Soldiers/", "Prefabs/Supports/Soldiers/", "soldierleft",
     "soldierright", true, true, "CreateSoldier", "CreateEnemySoldier", 1, 0},
    {UnitKind::Vehicle, "vehicle", "Prefabs/Supports/Vehicles/", "Prefabs/Supports/Vehicles/", "carleft",
     "carright", true, true, "CreateVehicle", "CreateEnemyVehicle", 2, 1},
    {UnitKind::Cannon, "cannon", "Prefabs/Supports/Cannons/", "Prefabs/Supports/Cannons/", "carleft",
     "carright", false, false, "CreateCannon", "CreateEnemyCannon", 3, 2},
    {UnitKind::Panzer, "panzer", "Prefabs/Supports/Panzers/", "Prefabs/Supports/Panzers/", "carleft",
     "carright", true, true, "CreatePanzer", "CreateEnemyPanzer", 4, 2},
    {UnitKind::Tank, "tank", "Prefabs/Supports/Tanks/", "Prefabs/Supports/Tanks/", "carleft", "carright",
     true, true, "CreateTank", "CreateEnemyTank", 5, 2},
    {UnitKind::Helicopter, "helicopter", "Prefabs/Supports/Helicopters/", "Prefabs/Supports/Helicopters/", "",
     "", false, true, "CreateHelicopter", "CreateEnemyHelicopter", 6, 2},
    {UnitKind::Aircraft, "aircraft", "Prefabs/Supports/Aircrafts/", "Prefabs/Supports/AirCrafts/", "", "",
     false, false, "CreateAirCraft", "CreateEnemyAirCraft", 7, 2},
    {UnitKind::Ballistics, "ballistics", "Prefabs/Supports/Ballistics/", "Prefabs/Supports/Ballistics/",
     "carleft", "carright", true, false, "CreateBallistics", "CreateEnemyBallistics", 8, 2},
    // The enemy command has no code for the drone; only the player flies it.
    {UnitKind::Drone, "drone", "Prefabs/Supports/Drones/", "Prefabs/Supports/Drones/", "", "", false, false,
     "CreateDrone", "CreateEnemyDrone", 0, 2},
};

// kind, type, unit name, item name, prefab, health, bar at, spawn left, spawn right, cool-down, icon,
// slot operation and number, kill category, experience. Soldiers enter as squads at their front
// flag, so their spawn offsets are unused; types 7 to 9 are only ever unloaded from transports.
// One row a line reads as a table; the formatter would put every field on a line of its own.
// clang-format off
constexpr UnitRow kUnits[] = {
    {UnitKind::Soldier, 1, "soldier_type1", "Soldier_Type1", "Prefabs/Supports/Soldiers/soldier_type1", kUnitHealth, kHealthBarAt, {0, 0}, {0, 0}, 2, "SquareImages/SqSoldiers/Square_type1b", "CreateSoldier", 1, KillCategory::Soldiers, 100},
    {UnitKind::Soldier, 2, "soldier_type2", "Soldier_Type2", "Prefabs/Supports/Soldiers/soldier_type2", kUnitHealth, kHealthBarAt, {0, 0}, {0, 0}, 2, "SquareImages/SqSoldiers/Square_type2b", "CreateSoldier", 2, KillCategory::Soldiers, 100},
    {UnitKind::Soldier, 3, "soldier_type3", "Soldier_Type3", "Prefabs/Supports/Soldiers/soldier_type3", kUnitHealth, kHealthBarAt, {0, 0}, {0, 0}, 7, "SquareImages/SqSoldiers/Square_type3b", "CreateSoldier", 3, KillCategory::Soldiers, 100},
    {UnitKind::Soldier, 4, "soldier_type4", "Soldier_Type4", "Prefabs/Supports/Soldiers/soldier_type4", kUnitHealth, kHealthBarAt, {0, 0}, {0, 0}, 5, "SquareImages/SqSoldiers/Square_type4b", "CreateSoldier", 4, KillCategory::Soldiers, 100},
    {UnitKind::Soldier, 5, "soldier_type5", "Soldier_Type5", "Prefabs/Supports/Soldiers/soldier_type5", kUnitHealth, kHealthBarAt, {0, 0}, {0, 0}, 7, "SquareImages/SqSoldiers/Square_type5b", "CreateSoldier", 5, KillCategory::Soldiers, 100},
    {UnitKind::Soldier, 6, "soldier_type6", "Soldier_Type6", "Prefabs/Supports/Soldiers/soldier_type6", kUnitHealth, kHealthBarAt, {0, 0}, {0, 0}, 10, "SquareImages/SqSoldiers/Square_type6b", "CreateSoldier", 6, KillCategory::Soldiers, 100},
    {UnitKind::Soldier, 7, "soldier_type7", {}, "Prefabs/Supports/Soldiers/soldier_type7", kUnitHealth, kHealthBarAt, {0, 0}, {0, 0}, 0, {}, {}, 0, KillCategory::Soldiers, 100},
    {UnitKind::Soldier, 8, "soldier_type8", {}, "Prefabs/Supports/Soldiers/soldier_type8", kUnitHealth, kHealthBarAt, {0, 0}, {0, 0}, 0, {}, {}, 0, KillCategory::Soldiers, 100},
    {UnitKind::Soldier, 9, "soldier_type9", {}, "Prefabs/Supports/Soldiers/soldier_type9", kUnitHealth, kHealthBarAt, {0, 0}, {0, 0}, 0, {}, {}, 0, KillCategory::Soldiers, 100},
    {UnitKind::Vehicle, 1, "vehicle_type1", "Vehicle_Type1", "Prefabs/Supports/Vehicles/vehicle_type1", 100, {-0.07f, 1.25f}, {-9, 0.8f}, {9, 0.8f}, 15, "SquareImages/SqVehicles/SqVehicle_type1b", "CreateVehicle", 1, KillCategory::Vehicles, 250},
    {UnitKind::Vehicle, 2, "vehicle_type2", "Vehicle_Type2", "Prefabs/Supports/Vehicles/vehicle_type2", 120, {-0.07f, 1.68f}, {-9, 0.8f}, {9, 0.8f}, 16, "SquareImages/SqVehicles/SqVehicle_type2b", "CreateVehicle", 2, KillCategory::Vehicles, 250},
    {UnitKind::Vehicle, 3, "vehicle_type3", "Vehicle_Type3", "Prefabs/Supports/Vehicles/vehicle_type3", 130, {-0.07f, 1.42f}, {-9, 0.8f}, {9, 0.8f}, 17, "SquareImages/SqVehicles/SqVehicle_type3b", "CreateVehicle", 3, KillCategory::Vehicles, 250},
    {UnitKind::Vehicle, 4, "vehicle_type4", "Vehicle_Type4", "Prefabs/Supports/Vehicles/vehicle_type4", 160, {-0.07f, 2.31f}, {-9, 0.8f}, {9, 0.8f}, 18, "SquareImages/SqVehicles/SqVehicle_type4b", "CreateVehicle", 4, KillCategory::Vehicles, 250},
    {UnitKind::Vehicle, 5, "vehicle_type5", "Vehicle_Type5", "Prefabs/Supports/Vehicles/vehicle_type5", 200, {-0.07f, 2.23f}, {-9, 0.8f}, {9, 0.8f}, 19, "SquareImages/SqVehicles/SqVehicle_type5b", "CreateVehicle", 5, KillCategory::Vehicles, 250},
    {UnitKind::Cannon, 1, "cannon_type1", "Cannon_Type1", "Prefabs/Supports/Cannons/cannon_type1", kUnitHealth, kHealthBarAt, {-15, 0.8f}, {15, 0.8f}, 26, "SquareImages/SqCannons/SqCannon_type1b", "CreateTarget", 1, KillCategory::None, 0},
    {UnitKind::Cannon, 2, "cannon_type2", "Cannon_Type2", "Prefabs/Supports/Cannons/cannon_type2", kUnitHealth, kHealthBarAt, {-15, 0.8f}, {15, 0.8f}, 28, "SquareImages/SqCannons/SqCannon_type2b", "CreateTarget", 2, KillCategory::None, 0},
    {UnitKind::Cannon, 3, "cannon_type3", "Cannon_Type3", "Prefabs/Supports/Cannons/cannon_type3", kUnitHealth, kHealthBarAt, {-15, 0.8f}, {15, 0.8f}, 30, "SquareImages/SqCannons/SqCannon_type3b", "CreateTarget", 3, KillCategory::None, 0},
    {UnitKind::Cannon, 4, "cannon_type4", "Cannon_Type4", "Prefabs/Supports/Cannons/cannon_type4", kUnitHealth, kHealthBarAt, {-15, 0.8f}, {15, 0.8f}, 32, "SquareImages/SqCannons/SqCannon_type4b", "CreateTarget", 4, KillCategory::None, 0},
    {UnitKind::Cannon, 5, "cannon_type5", "Cannon_Type5", "Prefabs/Supports/Cannons/cannon_type5", kUnitHealth, kHealthBarAt, {-15, 0.8f}, {15, 0.8f}, 34, "SquareImages/SqCannons/SqCannon_type5b", "CreateTarget", 5, KillCategory::None, 0},
    {UnitKind::Panzer, 1, "panzer_type1", "Panzer_Type1", "Prefabs/Supports/Panzers/panzer_type1", 400, {-0.07f, 0.67f}, {-9, 0.8f}, {9, 0.8f}, 26, "SquareImages/SqPanzers/SqPanzer_type1b", "CreatePanzer", 1, KillCategory::LightArmored, 350},
    {UnitKind::Panzer, 2, "panzer_type2", "Panzer_Type2", "Prefabs/Supports/Panzers/panzer_type2", 520, {0, 1.055f}, {-9, 0.8f}, {9, 0.8f}, 28, "SquareImages/SqPanzers/SqPanzer_type2b", "CreatePanzer", 2, KillCategory::LightArmored, 350},
    {UnitKind::Panzer, 3, "panzer_type3", "Panzer_Type3", "Prefabs/Supports/Panzers/panzer_type3", 440, {0.03f, 0.65f}, {-9, 0.8f}, {9, 0.8f}, 30, "SquareImages/SqPanzers/SqPanzer_type3b", "CreatePanzer", 3, KillCategory::LightArmored, 350},
    {UnitKind::Panzer, 4, "panzer_type4", "Panzer_Type4", "Prefabs/Supports/Panzers/panzer_type4", 460, {0, 1.13f}, {-9, 0.8f}, {9, 0.8f}, 32, "SquareImages/SqPanzers/SqPanzer_type4b", "CreatePanzer", 4, KillCategory::LightArmored, 350},
    {UnitKind::Panzer, 5, "panzer_type5", "Panzer_Type5", "Prefabs/Supports/Panzers/panzer_type5", 480, {-0.21f, 0.9f}, {-9, 0.8f}, {9, 0.8f}, 34, "SquareImages/SqPanzers/SqPanzer_type5b", "CreatePanzer", 5, KillCategory::LightArmored, 350},
    {UnitKind::Tank, 1, "tank_type1", "Tank_Type1", "Prefabs/Supports/Tanks/tank_type1", 480, {-0.1f, 1.08f}, {-9, 0.8f}, {9, 0.8f}, 26, "SquareImages/SqTanks/SqTank_type1b", "CreateTank", 1, KillCategory::HeavyArmored, 500},
    {UnitKind::Tank, 2, "tank_type2", "Tank_Type2", "Prefabs/Supports/Tanks/tank_type2", 500, {0, 1.08f}, {-9, 0.8f}, {9, 0.8f}, 28, "SquareImages/SqTanks/SqTank_type2b", "CreateTank", 2, KillCategory::HeavyArmored, 500},
    {UnitKind::Tank, 3, "tank_type3", "Tank_Type3", "Prefabs/Supports/Tanks/tank_type3", 520, {0.09f, 1.17f}, {-9, 0.8f}, {9, 0.8f}, 30, "SquareImages/SqTanks/SqTank_type3b", "CreateTank", 3, KillCategory::HeavyArmored, 500},
    {UnitKind::Tank, 4, "tank_type4", "Tank_Type4", "Prefabs/Supports/Tanks/tank_type4", 540, {0.02f, 1.23f}, {-9, 0.8f}, {9, 0.8f}, 32, "SquareImages/SqTanks/SqTank_type4b", "CreateTank", 4, KillCategory::HeavyArmored, 500},
    {UnitKind::Tank, 5, "tank_type5", "Tank_Type5", "Prefabs/Supports/Tanks/tank_type5", 560, {0, 1.18f}, {-9, 0.8f}, {9, 0.8f}, 34, "SquareImages/SqTanks/SqTank_type5b", "CreateTank", 5, KillCategory::HeavyArmored, 500},
    {UnitKind::Helicopter, 1, "helicopter_type1", "Helicopter_Type1", "Prefabs/Supports/Helicopters/helicopter_type1", kUnitHealth, kHealthBarAt, {-15, 4.6f}, {10, 4.6f}, 26, "SquareImages/SqHelicopters/SqHelicopter_type1b", "CreateHelicopter", 1, KillCategory::Aircrafts, 0},
    {UnitKind::Helicopter, 2, "helicopter_type2", "Helicopter_Type2", "Prefabs/Supports/Helicopters/helicopter_type2", kUnitHealth, kHealthBarAt, {-15, 4.6f}, {10, 4.6f}, 28, "SquareImages/SqHelicopters/SqHelicopter_type2b", "CreateHelicopter", 2, KillCategory::Aircrafts, 0},
    {UnitKind::Helicopter, 3, "helicopter_type3", "Helicopter_Type3", "Prefabs/Supports/Helicopters/helicopter_type3", kUnitHealth, kHealthBarAt, {-15, 4.3f}, {10, 4.3f}, 30, "SquareImages/SqHelicopters/SqHelicopter_type3b", "CreateHelicopter", 3, KillCategory::Aircrafts, 0},
    {UnitKind::Helicopter, 4, "helicopter_type4", "Helicopter_Type4", "Prefabs/Supports/Helicopters/helicopter_type4", kUnitHealth, kHealthBarAt, {-15, 4.3f}, {10, 4.3f}, 32, "SquareImages/SqHelicopters/SqHelicopter_type4b", "CreateHelicopter", 4, KillCategory::Aircrafts, 0},
    {UnitKind::Helicopter, 5, "helicopter_type5", "Helicopter_Type5", "Prefabs/Supports/Helicopters/helicopter_type5", kUnitHealth, kHealthBarAt, {-15.5f, 11.9f}, {15.5f, 15}, 34, "SquareImages/SqHelicopters/SqHelicopter_type5b", "CreateHelicopter", 5, KillCategory::Aircrafts, 0},
    {UnitKind::Aircraft, 1, "aircraft_type1", "Aircraft_Type1", "Prefabs/Supports/Aircrafts/aircraft_type1", kUnitHealth, kHealthBarAt, {-10, 5.5f}, {10, 5.5f}, 26, "SquareImages/SqAircrafts/SqAircraft_type1b", "CreateTarget", 7, KillCategory::Aircrafts, 0},
    {UnitKind::Aircraft, 2, "aircraft_type2", "Aircraft_Type2", "Prefabs/Supports/Aircrafts/aircraft_type2", kUnitHealth, kHealthBarAt, {-10, 5.5f}, {10, 5.5f}, 28, "SquareImages/SqAircrafts/SqAircraft_type2b", "CreateTarget", 8, KillCategory::Aircrafts, 0},
    {UnitKind::Aircraft, 3, "aircraft_type3", "Aircraft_Type3", "Prefabs/Supports/Aircrafts/aircraft_type3", kUnitHealth, kHealthBarAt, {-10, 5.5f}, {10, 5.5f}, 30, "SquareImages/SqAircrafts/SqAircraft_type3b", "CreateTarget", 9, KillCategory::Aircrafts, 0},
    {UnitKind::Aircraft, 4, "aircraft_type4", "Aircraft_Type4", "Prefabs/Supports/Aircrafts/aircraft_type4", kUnitHealth, kHealthBarAt, {-10, 6.4f}, {10, 6.4f}, 32, "SquareImages/SqAircrafts/SqAircraft_type4b", "CreateTarget", 10, KillCategory::Aircrafts, 0},
    {UnitKind::Aircraft, 5, "aircraft_type5", "Aircraft_Type5", "Prefabs/Supports/Aircrafts/aircraft_type5", kUnitHealth, kHealthBarAt, {-10, 7}, {10, 7}, 34, "SquareImages/SqAircrafts/SqAircraft_type5b", "CreateTarget", 11, KillCategory::Aircrafts, 0},
    {UnitKind::Ballistics, 1, "ballistics_type1", "Ballistics_Type1", "Prefabs/Supports/Ballistics/ballistics_type1", 1000, {0, 0.8f}, {-10, 1.6f}, {20, 1.6f}, 26, "SquareImages/SqBallistics/SqBallistics_type1b", "CreateTarget", 12, KillCategory::Ballistics, 900},
    {UnitKind::Ballistics, 2, "ballistics_type2", "Ballistics_Type2", "Prefabs/Supports/Ballistics/ballistics_type2", 1100, {0, 4}, {-10, 1.6f}, {20, 1.6f}, 28, "SquareImages/SqBallistics/SqBallistics_type2b", "CreateTarget", 13, KillCategory::Ballistics, 900},
    {UnitKind::Ballistics, 3, "ballistics_type3", "Ballistics_Type3", "Prefabs/Supports/Ballistics/ballistics_type3", 1200, {0, 2.8f}, {-10, 1.6f}, {20, 1.6f}, 30, "SquareImages/SqBallistics/SqBallistics_type3b", "CreateTarget", 14, KillCategory::Ballistics, 900},
    {UnitKind::Ballistics, 4, "ballistics_type4", "Ballistics_Type4", "Prefabs/Supports/Ballistics/ballistics_type4", 1300, {0, 1.5f}, {-10, 1.6f}, {20, 1.6f}, 32, "SquareImages/SqBallistics/SqBallistics_type4b", "CreateTarget", 15, KillCategory::Ballistics, 900},
    {UnitKind::Ballistics, 5, "ballistics_type5", "Ballistics_Type5", "Prefabs/Supports/Ballistics/ballistics_type5", 1400, {0, 2.4f}, {-10, 1.6f}, {20, 1.6f}, 34, "SquareImages/SqBallistics/SqBallistics_type5b", "CreateTarget", 16, KillCategory::Ballistics, 900},
    {UnitKind::Drone, 1, "drone_type1", "Drone_Type1", "Prefabs/Supports/Drones/drone_type1", kUnitHealth, kHealthBarAt, {-2, 4.8f}, {-2, 4.8f}, 26, "SquareImages/SqDrones/SqDrone_type1b", "CreateTarget", 6, KillCategory::None, 0},
};
// clang-format on

constexpr bool kindsInOrder() {
    // Row i has to describe the kind whose enum value is i. This compares only the rows that
    // exist, so a kind added to UnitKind also needs its own row at the same position.
    for (size_t i = 0; i < std::size(kKinds); ++i) {
        if (size_t(kKinds[i].kind) != i) return false;
    }
    return true;
}
// Swapping two rows, say the panzer and the tank, stops the build here instead of letting kindRow
// return the wrong kind.
static_assert(kindsInOrder(), "kindRow indexes the kind rows by UnitKind");

// Indexed by KillCategory, so the names must keep the order of that enum. There is no entry for
// None, whose value 6 is one past the last name. A category added before None needs a larger
// kKillCategories and a name here; with too few names the array still compiles and the rest are
// empty.
constexpr std::array<std::string_view, kKillCategories> kKillNames = {
    "Soldiers", "Vehicles", "LightArmored", "HeavyArmored", "Aircrafts", "Ballistics"};

}  // namespace

// The rows are grouped by kind, with the types rising from 1 inside each group. Their order
// reaches beyond this table: allStoredKeys lists the item names in it, and nearestStoredKey
// settles ties by it. "Type1" is contained in many item names, and "Soldier_Type1" is offered
// because it comes first.
std::span<const UnitRow> unitRows() {
    return kUnits;
}

// The position of a row equals the value of its UnitKind, so a caller may walk the span in enum
// order.
std::span<const UnitKindRow> unitKindRows() {
    return kKinds;
}

// UnitKind::Tank has the value 4 and gives the fifth row. The index is not checked, so `kind` must
// be one of the named enumerators and not a number cast from outside their range.
const UnitKindRow& kindRow(UnitKind kind) {
    return kKinds[size_t(kind)];
}

// Finds the row for a unit's object name. The name goes through withoutClone first and must then
// equal the lower-case unit name exactly, so "tank_type1" is found and the item name "Tank_Type1"
// is not. Null means that the table has no such unit, and callers have to allow for it, as
// killCategoryOf does.
const UnitRow* findUnit(std::string_view unitName) {
    const std::string name = withoutClone(unitName);
    for (const UnitRow& row : kUnits) {
        if (row.unitName == name) return &row;
    }
    return nullptr;
}

// Finds the unit that a troop item stands for, with the case compared exactly. storedKeyType also
// uses this to recognise item names as keys of whole numbers, so an item name in the table is a
// stored key too: changing one means that a value saved under the old name is no longer looked up.
const UnitRow* findItem(std::string_view itemName) {
    // Soldier types 7 to 9 have no item name. Without this test an empty name would match the
    // first of them and return "soldier_type7" as if it were an item.
    if (itemName.empty()) return nullptr;
    for (const UnitRow& row : kUnits) {
        if (row.itemName == itemName) return &row;
    }
    return nullptr;
}

// `type` counts from 1 within a kind and is not the slot number of the row. The first aircraft is
// type 1 although its slot number is 7, because cannons, the drone, aircraft and ballistics share
// the operation "CreateTarget" and need different numbers there. A type that the kind does not
// have, such as tank 6 or any type 0, gives null.
const UnitRow* findUnit(UnitKind kind, int type) {
    for (const UnitRow& row : kUnits) {
        if (row.kind == kind && row.type == type) return &row;
    }
    return nullptr;
}

// Needs only the part before the first underscore, so it also recognises a unit that has no row of
// its own: "tank_type9" gives the tank kind.
const UnitKindRow* findKind(std::string_view unitName) {
    // With no underscore, find returns npos and substr keeps the whole text, so plain "tank" works
    // as well. An empty name matches no kind and ends in null.
    const std::string_view name = unitName.substr(0, unitName.find('_'));
    for (const UnitKindRow& k : kKinds) {
        if (k.name == name) return &k;
    }
    return nullptr;
}

// Turns the number of an enemy command into its kind: 5 gives the tank, while 9 or a negative
// number matches no row and gives null.
const UnitKindRow* findKindByEnemyCode(int code) {
    // The drone's row holds 0 to say that it has no code. Without this test a 0 would find that
    // row and return the drone.
    if (code == 0) return nullptr;
    for (const UnitKindRow& k : kKinds) {
        if (k.enemyCode == code) return &k;
    }
    return nullptr;
}

// The category a destroyed unit is counted in, found in two steps: the unit's own row if there is
// one, otherwise the category of its kind. "tank_type9" has no row, but its kind is the tank, so
// it counts as HeavyArmored. A name of no known kind gives None, and so do cannons and the drone,
// whose rows say None.
KillCategory killCategoryOf(std::string_view unitName) {
    if (const UnitRow* row = findUnit(unitName)) return row->kill;
    const UnitKindRow* kind = findKind(unitName);
    // Type 1 can speak for the whole kind because all rows of one kind carry the same category. A
    // kind with mixed categories would make this fallback depend on its first type.
    const UnitRow* first = kind ? findUnit(kind->kind, 1) : nullptr;
    return first ? first->kill : KillCategory::None;
}

// Takes the experience from the first row in the category, which is right only while all rows of a
// category hold the same number. Today they do: Vehicles gives 250 from "vehicle_type1", and the
// other four vehicles hold 250 too. Helicopters and aircraft share Aircrafts, so they must agree
// as well; both hold 0. To change the experience of a category, change it in every one of its
// rows.
int expFor(KillCategory category) {
    for (const UnitRow& row : kUnits) {
        if (row.kill == category) return row.exp;
    }
    // Reached only by a category that no row uses. None does not get here, since the cannon rows
    // carry it and already give 0.
    return 0;
}

// None has to be caught before the lookup, because its value would index one past the end of the
// names; it gets an empty text instead. The views point at string literals, so callers may keep
// them.
std::string_view killCategoryName(KillCategory category) {
    return category == KillCategory::None ? std::string_view() : kKillNames[size_t(category)];
}

}  // namespace tv
