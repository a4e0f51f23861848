#pragma once
// The battle's one unit factory. The slot buttons call it with a unit kind and type; it refuses a
// press while the button cools down, starts the cool-down and charges the player's power. Placing
// the units on the field is still to come: a paid press is logged.
#include "platform/core/Component.h"
#include "platform/core/Types.h"

#include <string>

namespace tv {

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
    void OnDestroy() override;

    void CreateSoldier(int type);
    void CreateVehicle(int type);
    void CreateTank(int type);
    void CreatePanzer(int type);
    void CreateHelicopter(int type);
    // Opens the aiming marker for a targeted support, or closes it when it is open.
    void CreateTarget(int type);

    // True when the creation may go on; starts the button's cool-down.
    bool StartFillButton(GameObject* myButton, int duration);

    // Cool-down seconds of a slot by kind ("soldier", "vehicle", any machine) and type number;
    // `current` stays for a type outside the table.
    static int CoolDownFor(const std::string& kind, int type, int current);

private:
    void createMachine(const std::string& op, const std::string& kind, int type);
};

}  // namespace tv
