#pragma once
// One stop point of a base ("stoppointleft" or "stoppointright"): holds the units of its side that
// reach it, changes the base's flag to their side, and releases them on "RunSoldiers".
// The flag's picture and the base's layer follow a capture three seconds later; only then does
// the victory check run.
#include "platform/core/Component.h"
#include "platform/core/Types.h"
#include "settings/Side.h"

#include <string>
#include <string_view>
#include <vector>

namespace tv {

class BaseScript : public Behaviour {
    TV_COMPONENT(BaseScript, Behaviour)

public:
    Ref<GameObject> targetObjectcanvas;
    bool leftobject = true;
    Vec2 mainPos{0, 0};
    Ref<GameObject> targetObject;
    Ref<GameObject> targetObject2;
    bool rightTouched = false;
    Ref<GameObject> flag;
    std::vector<Ref<Collider2D>> colliders;
    std::string targetTag{sideTag(Side::Left)};
    // Cleared for good the first time a check of this stop point sees a flag of other colours.
    bool allLeft = true;
    bool allRight = true;

    void Awake() override;
    void Start() override;
    void OnTriggerEnter2D(Collider2D& other) override;

    // Releases the held units of this stop point's side and disarms it for five seconds.
    void RunSoldiers();
    void ChangeFlagLeft();
    void ChangeFlagRight();
    void CheckVictory();
    void DeactivateObject();
    void ReactivateObject();
    void PlayRunSound();

    // The base ("basepref") this stop point belongs to.
    GameObject* base() const;
    // The child of a base where `side`'s units stop: "stoppointleft" or "stoppointright".
    static std::string_view StopPointName(Side side);

    // The name of the picture a flag shows (the first sprite under its "FlagSquare"); empty if none.
    static std::string FlagPictureName(GameObject* flagObject);
    // Whether the flag shows `side`'s colours: its picture is that side's country. When both sides
    // fly the same picture (a new player without a country against a nameless enemy), the picture
    // cannot tell them apart and the flag's owner decides.
    static bool ShowsColours(GameObject* flagObject, Side side);
    // Shows the country's picture "Prefabs/flags_style1_small/<country>" on the flag.
    static void SetFlagPicture(GameObject* flagObject, const std::string& country);

private:
    bool holdsPlayer() const;
    void capture(Side side);
    void changeFlag(Side side);
};

}  // namespace tv
