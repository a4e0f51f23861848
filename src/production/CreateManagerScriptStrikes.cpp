// The factory's operations for the strike machines: artillery, launchers, aircraft, helicopters
// and the drone, with their camera steps and the enemy's reversed drive.
#include "platform/core/GameObject.h"
#include "platform/store/SettingsStore.h"
#include "production/CreateManagerScript.h"
#include "production/StrikeCamera.h"

#include <string>

namespace tv {

namespace {

// The heavy bombers are watched from further out and further ahead; also when the side cannot
// pay for them.
void widenForHeavyBombers(int type) {
    if (type == 4 || type == 5) StrikeCamera::CameraResize(5.1f, 8.5f);
}

bool heavyLauncher(const GameObject& unit) {
    const std::string& n = unit.name();
    return n.find("type4") != std::string::npos || n.find("type5") != std::string::npos;
}

}  // namespace

// The enemy's aircraft and attack helicopters fly towards -x by a negated speed; the message
// reaches the helicopter's body, its first child. The transport helicopter keeps its flight, and
// cannons and launchers stand where they are put.
void CreateManagerScript::CreateCannon(int type) {
    createMachine(Kind::Cannon, type);
}

void CreateManagerScript::CreateAirCraft(int type) {
    createMachine(Kind::Aircraft, type, widenForHeavyBombers);
}

void CreateManagerScript::CreateBallistics(int type) {
    GameObject* unit = createMachine(Kind::Ballistics, type);
    if (!unit) return;
    if (!heavyLauncher(*unit)) {
        StrikeCamera::FollowCam(unit);
    } else if (SettingsStore::GetInt("CameraOff") != 1) {
        StrikeCamera::FollowCam(unit);
        StrikeCamera::CameraResize(5.3f, 2);
    }
}

void CreateManagerScript::CreateDrone(int type) {
    if (GameObject* unit = createMachine(Kind::Drone, type)) StrikeCamera::FollowCam(unit);
}

void CreateManagerScript::CreateHelicopter(int type) {
    createMachine(Kind::Helicopter, type);
}

void CreateManagerScript::CreateEnemyCannon(int type) {
    CreateEnemyMachine(Kind::Cannon, type);
}

void CreateManagerScript::CreateEnemyBallistics(int type) {
    CreateEnemyMachine(Kind::Ballistics, type);
}

void CreateManagerScript::CreateEnemyHelicopter(int type) {
    CreateEnemyMachine(Kind::Helicopter, type);
}

void CreateManagerScript::CreateEnemyAirCraft(int type) {
    CreateEnemyMachine(Kind::Aircraft, type);
}

void CreateManagerScript::CreateEnemyDrone(int type) {
    CreateEnemyMachine(Kind::Drone, type);
}

}  // namespace tv
