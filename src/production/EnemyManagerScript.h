#pragma once
// The enemy's commander: when the enemy deploys infantry and support units and when its held
// units are sent on past their bases. The campaign level fixes the repertoire and, for the first
// four levels, a fixed script; a versus battle takes the army the player composed instead. Every
// creation goes through the factory's enemy operations and is paid from the enemy's power.
//
// Unit codes are "<kind>-<type>": kinds 1 soldier, 2 vehicle, 3 cannon, 4 panzer, 5 tank,
// 6 helicopter, 7 aircraft, 8 ballistics.
#include "platform/core/Component.h"
#include "settings/Types.h"

#include <string>
#include <vector>

namespace tv {

class CreateManagerScript;

class EnemyManagerScript : public Behaviour {
    TV_COMPONENT(EnemyManagerScript, Behaviour)

public:
    Ref<GameObject> createManager;
    int typeNo = 0;
    int rndSayi = 1;
    int rndSayi2 = 1;
    std::vector<Ref<GameObject>> bases;
    int randomNumber = 0;
    std::string strItemSoldier;
    std::string strItem;
    std::vector<std::string> soldiers;
    std::vector<std::string> supports;
    float difficultyVal = 0;

    void Start() override;

    // Named steps of the schedule and the chains.
    void CreateSoldier();
    void OrderSoldier();
    void OrderRun();
    void OrderSupport();
    void CreateSupport();
    void CreateVehicle();
    void CreateCannon();
    void CreatePanzer();
    void CreateTank();
    void CreateHelicopter();
    void CreateAirCraft();
    void CreateBallistics();
    void RunOrder();

    // The campaign repertoire up to a level.
    void AddSoldierUnits(int level);
    void AddUnits(int level);
    // The versus army from "EnemySlot1" … "EnemySlot10".
    void AddVSUnits();
    void AddVSEnemyUnits(const std::string& unitName);

    // The code of a stored item name ("Tank_Type3" → "5-3"); empty for a name without one.
    static std::string CodeFor(const std::string& itemName);

private:
    CreateManagerScript* factory() const;
    // Runs the kind's creation, then keeps that kind coming every 5 to 29 seconds.
    void produceKind(UnitKind kind);

    int level_ = 0;
    bool versus_ = false;
};

}  // namespace tv
