#pragma once
// The target marker: the player chooses where a targeted support strikes. The factory opens it
// with a code (createType) when a cannon, drone, aircraft or launcher slot is pressed; a press or
// drag on the battlefield moves it, and the fire button (Fire) calls the support and closes it.
#include "platform/core/Component.h"
#include "platform/core/Types.h"

namespace tv {

class TargetScript : public Behaviour {
    TV_COMPONENT(TargetScript, Behaviour)

public:
    static inline Ref<TargetScript> instance;

    int createType = 0;  // 1-5 cannon, 6 drone, 7-11 aircraft, 12-16 ballistics, 17-21 helicopter
    Vec2 firePos{0, 0};

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

    void Fire();
    // From the factory by name: the code of the support the marker calls.
    void SetCreateType(int code);
    // Where the marker stands on the battlefield; x is kept on the map, y on the ground.
    void MoveTo(float x);

    // The factory's operation and type number for a code; empty for a code that calls nothing.
    struct Call {
        const char* op = nullptr;
        int type = 0;
    };
    static Call CallFor(int code);

private:
    bool dragging_ = false;
};

}  // namespace tv
