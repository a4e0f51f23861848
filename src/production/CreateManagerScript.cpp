#include "production/CreateManagerScript.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "power/FillButtonScript.h"
#include "power/PowerScript.h"

namespace tv {

namespace {

GameObject* selectedElement() {
    EventSystem* events = EventSystem::current();
    return events ? events->currentSelectedGameObject() : nullptr;
}

bool chargePlayer(const std::string& unitName) {
    PowerScript* power = PowerScript::instance.get();
    return power && power->PowerDown(unitName, true);
}

constexpr int kSoldierCoolDown[] = {2, 2, 7, 5, 7, 10};

}  // namespace

void CreateManagerScript::Awake() {
    if (instance && instance.get() != this && !instance->gameObject().destroying()) {
        Destroy(gameObject());
        return;
    }
    instance = this;
}

void CreateManagerScript::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

int CreateManagerScript::CoolDownFor(const std::string& kind, int type, int current) {
    if (type < 1 || type > 6) return current;
    if (kind == "soldier") return kSoldierCoolDown[type - 1];
    if (kind == "vehicle") return 14 + type;
    return 24 + 2 * type;
}

bool CreateManagerScript::StartFillButton(GameObject* myButton, int duration) {
    if (!myButton || !myButton->GetComponent<Button>()) return isDrop;
    if (!isDrop) {
        Image* image = myButton->GetComponent<Image>();
        // Still cooling down: the press does nothing.
        if (!image || image->fillAmount() != 1) return false;
        if (auto* fill = myButton->GetComponent<FillButtonScript>()) {
            fill->FillButton(myButton->GetComponent<Button>(), float(duration));
        }
    }
    return true;
}

void CreateManagerScript::CreateSoldier(int type) {
    fillDuration = CoolDownFor("soldier", type, fillDuration);
    if (!StartFillButton(selectedElement(), fillDuration)) return;
    soldiername = type >= 2 && type <= 9 ? "soldier_type" + std::to_string(type) : "soldier_type1";
    // A drop from a transport costs nothing; the button's cool-down has started either way.
    if (!isDrop && !chargePlayer(soldiername)) return;
    log::debug("production", "CreateSoldier {}: spawning comes with the unit factory", soldiername);
}

void CreateManagerScript::createMachine(const std::string& op, const std::string& kind, int type) {
    fillDuration = CoolDownFor(kind, type, fillDuration);
    if (!StartFillButton(selectedElement(), fillDuration)) return;
    if (type >= 1 && type <= 5) carname = kind + "_type" + std::to_string(type);
    if (!chargePlayer(carname)) return;
    log::debug("production", "{} {}: spawning comes with the unit factory", op, carname);
}

void CreateManagerScript::CreateVehicle(int type) {
    createMachine("CreateVehicle", "vehicle", type);
}
void CreateManagerScript::CreateTank(int type) {
    createMachine("CreateTank", "tank", type);
}
void CreateManagerScript::CreatePanzer(int type) {
    createMachine("CreatePanzer", "panzer", type);
}
void CreateManagerScript::CreateHelicopter(int type) {
    createMachine("CreateHelicopter", "helicopter", type);
}

void CreateManagerScript::CreateTarget(int type) {
    if (target && target->activeSelf()) {
        target->SetActive(false);
        if (buttonFire) buttonFire->SetActive(false);
        return;
    }
    // The cool-down is tested when the marker fires, with the button remembered here.
    clickedButton = selectedElement();
    if (buttonFire) buttonFire->SetActive(true);
    if (target) target->SetActive(true);
    log::debug("production", "CreateTarget {}: spawning comes with the unit factory", type);
}

TV_REFLECT(CreateManagerScript) {
    r.field("soldierUnit", &CreateManagerScript::soldierUnit);
    r.field("soldierMesafe", &CreateManagerScript::soldierMesafe);
    r.field("target", &CreateManagerScript::target);
    r.field("buttonFire", &CreateManagerScript::buttonFire);
    r.field("fillDuration", &CreateManagerScript::fillDuration);
    r.op("CreateSoldier", &CreateManagerScript::CreateSoldier);
    r.op("CreateVehicle", &CreateManagerScript::CreateVehicle);
    r.op("CreateTank", &CreateManagerScript::CreateTank);
    r.op("CreatePanzer", &CreateManagerScript::CreatePanzer);
    r.op("CreateHelicopter", &CreateManagerScript::CreateHelicopter);
    r.op("CreateTarget", &CreateManagerScript::CreateTarget);
}

}  // namespace tv
