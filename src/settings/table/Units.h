#pragma once
// The unit table: one row per unit type with every number the game keeps about it, and one row
// per kind for what all types of a kind share. Everything that asks about a unit by its unit
// name ("tank_type3") or its item name ("Tank_Type3") reads it here.
#include "platform/core/Types.h"
#include "settings/Types.h"

#include <span>
#include <string_view>

namespace tv {

// Health and bar position of every unit the table gives no others (soldiers, and the kinds that
// carry no bar); the bar's local z is always 100.
constexpr float kUnitHealth = 100;
constexpr Vec2 kHealthBarAt{-0.2f, 2.06f};

struct UnitKindRow {
    UnitKind kind;
    std::string_view name;         // the kind part of a unit name: "vehicle"
    std::string_view folder;       // the player's resource folder, ending in "/"
    std::string_view enemyFolder;  // the enemy's; spelled differently for aircraft, found alike
    std::string_view layerLeft;    // the side's collision layer; empty: the asset's own layers
    std::string_view layerRight;
    bool healthBar;             // the factory gives it a health bar
    bool pressedSlot;           // its cool-down is tested on the pressed slot, not on the marker's button
    std::string_view createOp;  // the factory's player operation, also the enemy command's step
    std::string_view enemyCreateOp;  // the factory's enemy operation
    int enemyCode;                   // the kind number of the enemy command's unit codes; 0: none
    // Slot numbers run to 6 for every kind, though only soldiers have a sixth type: a number past
    // the kind's last row cools down this much longer per type than that row; 0: it keeps the
    // previous cool-down.
    int coolDownStep;
};

struct UnitRow {
    UnitKind kind;
    int type;
    std::string_view unitName;  // "soldier_type1": the asset's name and the battle's name for it
    std::string_view itemName;  // "Soldier_Type1": the menus' and the stored army's; empty if none
    std::string_view prefab;    // the player's resource path
    float health;
    Vec2 healthBarAt;         // the bar's local x and y on the unit
    Vec2 spawnLeft;           // where the player's machine enters, from the left home base's anchor
    Vec2 spawnRight;          // the enemy's, from the right home base's anchor
    int coolDown;             // seconds the pressed slot cools down; 0 keeps the previous cool-down
    std::string_view icon;    // the item's square icon
    std::string_view slotOp;  // what a slot holding the item calls on the factory, and with what
    int slotNumber;
    KillCategory kill;
    int exp;  // experience the player earns for destroying one
};

std::span<const UnitRow> unitRows();
std::span<const UnitKindRow> unitKindRows();
const UnitKindRow& kindRow(UnitKind kind);
// By unit name; a spawned copy's "(Clone)" is ignored. Null for a name without a row.
const UnitRow* findUnit(std::string_view unitName);
// By item name, exactly (case included). Null for anything else, the empty text included.
const UnitRow* findItem(std::string_view itemName);
const UnitRow* findUnit(UnitKind kind, int type);
// The kind named by the part of a unit name before its first "_"; null for none.
const UnitKindRow* findKind(std::string_view unitName);
const UnitKindRow* findKindByEnemyCode(int code);
// The kill category of a destroyed unit by its object name: its row's, or for a type the table
// does not list, its kind's.
KillCategory killCategoryOf(std::string_view unitName);
int expFor(KillCategory category);
// The result line: "Soldiers", "Vehicles", "LightArmored", "HeavyArmored", "Aircrafts", "Ballistics".
std::string_view killCategoryName(KillCategory category);

}  // namespace tv
