#pragma once
// Reads of the battle-wide state of the live controller, for code that only reads it: this header
// names no class, so touching the controller's header does not rebuild its readers. With no battle
// controller they answer as for a battle that is not over, with no front units and no power.
#include <cstdint>
#include <string_view>

namespace tv {

class GameObject;
enum class Side : std::uint8_t;

// GameManager::instance->gameOver.
bool battleOver();
// The enemy holds back: the battle is over, or the enemy was told to stop.
bool enemyHalted();
// The enemy's power as the power pool last published it (`rightPower`).
float enemyPower();
// Holds the enemy back, or lets it go on (`enemyStop`).
void holdEnemy(bool hold);
// Publishes the enemy's power for the enemy command (`rightPower`).
void publishEnemyPower(float power);
// The side's front unit (`LeftTarget`, `RightTarget`); null while it has none.
GameObject* frontUnit(Side side);
// Puts `go` and every object below it, inactive ones included, on the named layer.
void setLayerTree(GameObject* go, std::string_view layerName);

}  // namespace tv
