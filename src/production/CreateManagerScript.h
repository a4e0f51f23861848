#pragma once
// The battle's one unit factory. Every unit of either side enters the battle through it: the
// player's when a slot button is pressed or the target marker fires, the enemy's when the enemy
// command asks, and the squads that transports unload. It decides where a unit enters, its name,
// side (tag), layer and health bar, and the pressed slot's cool-down; the cost is paid from the
// side's power pool.
#include "platform/core/Component.h"
#include "platform/core/Types.h"
#include "settings/Types.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tv {

struct UnitKindRow;
enum class Side : std::uint8_t;

class CreateManagerScript : public Behaviour {
    TV_COMPONENT(CreateManagerScript, Behaviour)

public:
    static inline Ref<CreateManagerScript> instance;

    Vec3 firstmappos{0, 0, 0};
    Vec3 lastmappos{0, 0, 0};
    int soldierUnit = 1;
    float tempBosluk = 0;
    float soldierMesafe = 1;
    Ref<GameObject> target;
    Ref<GameObject> buttonFire;
    std::string soldiername = "soldier_type1";
    std::string carname = "car";
    float createPosLeft = 0;
    float createPosRight = 0;
    bool isDrop = false;
    float tmpPosX = 0;
    int fillDuration = 5;
    Ref<GameObject> clickedButton;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The player's side, from the slot buttons.
    void CreateSoldier(int type);
    void CreateVehicle(int type);
    void CreateTank(int type);
    void CreatePanzer(int type);
    void CreateHelicopter(int type);
    // Opens the aiming marker for a targeted support, or closes it when it is open.
    void CreateTarget(int type);
    // From the target marker when it fires; they test the button that opened it.
    void CreateCannon(int type);
    void CreateAirCraft(int type);
    void CreateBallistics(int type);
    void CreateDrone(int type);
    void CloseTarget();

    // The enemy's side: no button, no cool-down, nothing once the battle is over.
    void CreateEnemySoldier(int soldiertype);
    void CreateEnemyVehicle(int type);
    void CreateEnemyTank(int type);
    void CreateEnemyPanzer(int type);
    void CreateEnemyCannon(int type);
    void CreateEnemyBallistics(int type);
    void CreateEnemyHelicopter(int type);
    void CreateEnemyAirCraft(int type);
    void CreateEnemyDrone(int type);

    // A transport unloads a squad at pos.x, at its side's base height; no button takes part.
    void DropSoldier(bool isleft, Vec3 pos, int soldierType);

    // True when the creation may go on; starts the button's cool-down.
    bool StartFillButton(GameObject* myButton, int duration);
    // x of the side's front flag: the player's rightmost, the enemy's leftmost; -10000 or 10000
    // when the side holds none.
    float GetCreatePosX(bool isLeft) const;
    // Where the side's next squad stands: behind its front flag, or at its home base when it holds
    // no flag (the sentinel of GetCreatePosX lies far off the map).
    float SquadStartX(bool isLeft) const;
    static void SetLayer(GameObject* go, const std::string& layerName);
    void AddSelectionObject(GameObject* go);

    // Reads the two home bases' anchors of the laid-out map; false while there is no map.
    bool ReadMapPositions();

    // Cool-down seconds of a slot by kind ("soldier", "vehicle", any machine) and type number;
    // `current` stays for a type outside the table.
    static int CoolDownFor(const std::string& kind, int type, int current);

    // The kinds of units, with the asset folders and the entry points of both sides: the unit
    // table's kind rows.
    using Kind = UnitKind;
    using KindInfo = UnitKindRow;
    static const KindInfo& Info(Kind kind);
    // Where a machine of the kind and type enters, relative to its side's home base anchor.
    static Vec2 SpawnOffset(Kind kind, int type, bool isLeft);

    // The enemy's creation of a machine of any kind (the enemy command picks the kind by code).
    GameObject* CreateEnemyMachine(Kind kind, int type);

    // Reverses the drive of a new enemy machine of one kind (negates its motor or flying speed).
    // The machines are built above the factory, so each kind's library registers its own.
    using DriveReversal = void (*)(GameObject& unit, int type);
    static void SetDriveReversal(Kind kind, DriveReversal reverse);

private:
    // `beforeCharge` runs once the slot has passed, whether or not the side can pay.
    GameObject* createMachine(Kind kind, int type, void (*beforeCharge)(int) = nullptr);
    void placeSquad(bool isLeft);
    GameObject* spawnUnit(const std::string& path, Vec3 pos, Quat rot, Side side, std::string_view layer,
                          bool healthBar);
    void ensureMap();
    std::optional<float> frontFlagX(bool isLeft) const;
    // The unit's asset, looked up before anything is charged; null when it is missing.
    static GameObject* unitAsset(const std::string& path);

    bool mapRead_ = false;
};

}  // namespace tv
