/*
 * Turns a request for a unit into placed objects through a fixed order of steps: make sure the map
 * anchors are known, look up the asset, pass the slot's cool-down (player only), ask the side's
 * power pool for the cost, then spawn, tag and log. Soldiers and machines take separate paths, and
 * both keep their working values in fields: placeSquad reads the start x and soldiername that its
 * caller has just stored, while the machine paths share carname. DropSoldier bends the soldier
 * path for the length of one call through isDrop and tmpPosX. The aiming marker and the selection
 * marker are handled at the end.
 */
#include "production/CreateManagerScript.h"

#include "battle/BattleState.h"
#include "battle/GameManager.h"
#include "combat/FlagScript.h"
#include "combat/SoldierScript.h"
#include "effects/ObjectPool.h"
#include "platform/assets/Assets.h"
#include "platform/core/Assert.h"
#include "platform/core/EventLog.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "power/FillButtonScript.h"
#include "power/PowerScript.h"
#include "settings/Side.h"
#include "settings/table/Units.h"

#include <algorithm>
#include <array>
#include <optional>

namespace tv {

namespace {

constexpr const char* kHealthBar = "Prefabs/Other/HealthBar";
// Health bars are spawned far off and place themselves over their unit when they start.
constexpr Vec3 kHealthBarSpawn{0, 0, 50};

// Null without an event system; StartFillButton takes a null button as a refusal, except during a
// drop.
GameObject* selectedElement() {
    EventSystem* events = EventSystem::current();
    return events ? events->currentSelectedGameObject() : nullptr;
}

// Asks for the payment and tells whether it went through, so callers run their free tests (asset,
// slot) first. Without a power pool the answer is false and only a drop still goes ahead.
bool charge(const std::string& unitName, bool isLeft) {
    PowerScript* power = PowerScript::instance.get();
    TV_ASSERT(power, "the battle scene holds no power pool to pay for {}", unitName);
    return power && power->PowerDown(unitName, isLeft);
}

// A type without a row gets the name of soldier type 1, so the asset check, the charge and the
// spawn all agree on one existing kind of soldier.
std::string soldierName(int type) {
    const UnitRow* row = findUnit(UnitKind::Soldier, type);
    return std::string(row ? row->unitName : findUnit(UnitKind::Soldier, 1)->unitName);
}

Side sideOf(bool isLeft) {
    return isLeft ? Side::Left : Side::Right;
}

// `found` can only be lowered here: one missing anchor makes the whole read count as failed,
// whatever the other call finds. The anchor is the "basepref" child of the tagged piece, not the
// piece itself; a miss gives the origin.
Vec3 basePrefPosition(World& world, std::string_view tag, bool& found) {
    GameObject* piece = world.FindWithTag(tag);
    GameObject* base = piece ? piece->find("basepref") : nullptr;
    found = found && base;
    return base ? base->transform().position() : Vec3{0, 0, 0};
}

// Built on the first call, so a library may register its reversal during static initialization,
// whatever order the libraries are set up in. The slots are indexed by the numeric value of the
// kind and stay null until registered.
std::array<CreateManagerScript::DriveReversal, 16>& driveReversals() {
    static std::array<CreateManagerScript::DriveReversal, 16> table{};
    return table;
}

}  // namespace

// A second registration for the same kind replaces the first; a kind beyond the table is not
// stored.
void CreateManagerScript::SetDriveReversal(Kind kind, DriveReversal reverse) {
    const auto i = size_t(kind);
    TV_ASSERT(i < driveReversals().size(), "no room for the drive reversal of unit kind {}", i);
    if (i < driveReversals().size()) driveReversals()[i] = reverse;
}

GameObject* CreateManagerScript::unitAsset(const std::string& path) {
    // The asset library reports a missing prefab once by its path.
    return Assets::LoadPrefab(path);
}

const CreateManagerScript::KindInfo& CreateManagerScript::Info(Kind kind) {
    return kindRow(kind);
}

Vec2 CreateManagerScript::SpawnOffset(Kind kind, int type, bool isLeft) {
    // A type without a row enters where the kind's first type does.
    const UnitRow* row = findUnit(kind, type);
    if (!row) row = findUnit(kind, 1);
    // Not even a first type: the machine enters exactly at the anchor.
    if (!row) return {0, 0};
    return isLeft ? row->spawnLeft : row->spawnRight;
}

// The first living factory wins and a later one removes itself. One that is already being
// destroyed does not count, so its successor can take over before it is gone.
void CreateManagerScript::Awake() {
    if (instance && instance.get() != this && !instance->gameObject().destroying()) {
        Destroy(gameObject());
        return;
    }
    instance = this;
}

void CreateManagerScript::Start() {
    ReadMapPositions();
    SoldierScript::PreloadRagdolls();
}

// The test matters for both a rejected duplicate and a replaced predecessor: neither may clear the
// reference to the factory now in use.
void CreateManagerScript::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

// Both positions are overwritten at every call, with the origin for a missing anchor, so values
// set from outside do not survive Start. mapRead_ becomes true only when both anchors were found;
// until then ensureMap repeats the read at each creation.
bool CreateManagerScript::ReadMapPositions() {
    bool found = true;
    firstmappos = basePrefPosition(world(), "firstmap", found);
    lastmappos = basePrefPosition(world(), "lastmap", found);
    createPosLeft = firstmappos.x;
    createPosRight = lastmappos.x;
    mapRead_ = found;
    return found;
}

// The map lays itself out when the battle starts; a factory that started first reads it on the
// first creation instead.
void CreateManagerScript::ensureMap() {
    if (!mapRead_) ReadMapPositions();
}

// A row's own cool-down counts when it is above 0. Types up to 6 that have no row are extrapolated
// from the kind's last row in table order: if that were type 4 with 30 s and a step of 5, type 6
// would get 30 + (6 - 4) * 5 = 40 s. A step of 0 turns this off and keeps `current`.
int CreateManagerScript::CoolDownFor(const std::string& kind, int type, int current) {
    const UnitKindRow* k = findKind(kind);
    if (!k || type < 1 || type > 6) return current;
    if (const UnitRow* row = findUnit(k->kind, type)) return row->coolDown > 0 ? row->coolDown : current;
    if (k->coolDownStep == 0) return current;
    const UnitRow* last = nullptr;
    for (const UnitRow& row : unitRows()) {
        if (row.kind == k->kind) last = &row;
    }
    return last ? last->coolDown + (type - last->type) * k->coolDownStep : current;
}

// During a drop the answer is true whatever is selected, and no cool-down starts. Otherwise the
// object must carry a Button and an Image whose fill is exactly 1, which is the mark of a ready
// slot. A button without a FillButtonScript passes too, but then nothing starts to cool down.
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

// Flags without a script or owned by the other side are skipped. With own flags at x = 10 and 25
// the player's front is 25, the larger one; for the enemy the same two would give 10. Empty means
// that the side holds no flag, which the two callers answer differently.
std::optional<float> CreateManagerScript::frontFlagX(bool isLeft) const {
    std::optional<float> x;
    for (GameObject* flag : world().FindGameObjectsWithTag("flag")) {
        auto* script = flag->GetComponent<FlagScript>();
        if (!script || sideFromTag(script->owner) != sideOf(isLeft)) continue;
        const float fx = flag->transform().position().x;
        x = !x ? fx : isLeft ? std::max(*x, fx) : std::min(*x, fx);
    }
    return x;
}

float CreateManagerScript::GetCreatePosX(bool isLeft) const {
    return frontFlagX(isLeft).value_or(isLeft ? -10000.0f : 10000.0f);
}

// Six units back from the front flag, each side towards its own home: a player's flag at 25 gives
// 19, an enemy's flag at 40 gives 46.
float CreateManagerScript::SquadStartX(bool isLeft) const {
    if (const std::optional<float> x = frontFlagX(isLeft)) return isLeft ? *x - 6 : *x + 6;
    log::info("production", "{} side holds no flag: its squad enters at its home base",
              sideTag(sideOf(isLeft)));
    return isLeft ? firstmappos.x : lastmappos.x;
}

void CreateManagerScript::SetLayer(GameObject* go, const std::string& layerName) {
    setLayerTree(go, layerName);
}

// Tags the unit with its side and, unless `layer` is empty, moves its whole tree to that layer.
// The health bar is attached after that, so it keeps the layer of its own prefab. A missing bar
// does not stop the unit; a missing unit prefab returns null.
GameObject* CreateManagerScript::spawnUnit(const std::string& path, Vec3 pos, Quat rot, Side side,
                                           std::string_view layer, bool healthBar) {
    GameObject* asset = Assets::LoadPrefab(path);
    if (!asset) return nullptr;
    GameObject& unit = Instantiate(*asset, pos, rot);
    unit.setTag(std::string(sideTag(side)));
    if (!layer.empty()) SetLayer(&unit, std::string(layer));
    if (healthBar) {
        if (GameObject* bar = Assets::LoadPrefab(kHealthBar)) {
            Instantiate(*bar, kHealthBarSpawn, Quat{1, 0, 0, 0}, &unit);
        }
    }
    return &unit;
}

// Expects createPosLeft or createPosRight and soldiername to be set for this squad. tempBosluk
// runs negative for the player and positive for the enemy, but is subtracted in one case and added
// in the other, so x rises for both: a start of 19, three soldiers and a spacing of 1 give 19, 20
// and 21.
void CreateManagerScript::placeSquad(bool isLeft) {
    GameObject& team = world().CreateGameObject("SoldierTeam");
    // Only the player's squads go under the pool; the enemy's stay at the top of the scene.
    if (isLeft) team.setParent(&ObjectPool::Instance()->gameObject());
    const Vec3 base = isLeft ? firstmappos : lastmappos;
    const float startX = isLeft ? createPosLeft : createPosRight;
    const Quat facing = isLeft ? Quat{1, 0, 0, 0} : Transform::quatFromEuler({0, 180, 0});
    for (int i = 0; i < soldierUnit; ++i) {
        // The player's squad grows towards the enemy (right); the enemy's grows behind its first
        // soldier (also right, away from the player).
        const float x = isLeft ? startX - tempBosluk : startX + tempBosluk;
        const UnitKindRow& kind = kindRow(UnitKind::Soldier);
        GameObject* soldier = spawnUnit(std::string(kind.folder) + soldiername, {x, base.y, base.z}, facing,
                                        sideOf(isLeft), isLeft ? kind.layerLeft : kind.layerRight, false);
        // All soldiers of a squad share one prefab path, so after one failure the rest would fail
        // as well.
        if (!soldier) break;
        tempBosluk += isLeft ? -soldierMesafe : soldierMesafe;
        soldier->setParent(&team);
        soldier->SendMessage("ResetSettings");
        if (GameObject* bar = Assets::LoadPrefab(kHealthBar)) {
            Instantiate(*bar, kHealthBarSpawn, Quat{1, 0, 0, 0}, soldier);
        }
        EventLog::write("spawn", soldier);
    }
    // Back to 0 also when an asset was missing halfway, so the next squad starts at its flag.
    tempBosluk = 0;
    // No child means that the first soldier could not be made or soldierUnit is below 1; the empty
    // team object would otherwise stay in the scene.
    if (team.childCount() == 0) Destroy(team);
}

void CreateManagerScript::CreateSoldier(int type) {
    ensureMap();
    fillDuration = CoolDownFor("soldier", type, fillDuration);
    // A squad that cannot be created costs nothing and leaves the button ready.
    if (!unitAsset(std::string(kindRow(UnitKind::Soldier).folder) + soldierName(type))) return;
    // Comes before the charge, so a press on a slot that is still cooling down costs nothing.
    if (!StartFillButton(selectedElement(), fillDuration)) return;
    createPosLeft = isDrop ? tmpPosX : SquadStartX(true);
    soldiername = soldierName(type);
    // A drop from a transport costs nothing; the button's cool-down has started either way.
    if (!isDrop && !charge(soldiername, true)) return;
    placeSquad(true);

    // Reached only once the squad is placed, so on level 1 a refused press does not move the
    // tutorial on from its first hint to its second.
    if (SettingsStore::GetInt("ActiveLevel") == 1) {
        if (GameObject* first = world().Find("TutorialObject1")) {
            first->SetActive(false);
            if (GameObject* canvas = world().Find("Canvas")) {
                if (GameObject* second = canvas->find("PanelHeader/TutorialObject2")) second->SetActive(true);
            }
        }
    }
}

// The enemy has no slot to test, so the power pool alone limits it here. soldiername is the same
// field the player's squads use; it has to be set right before placeSquad reads it.
void CreateManagerScript::CreateEnemySoldier(int soldiertype) {
    if (battleOver()) return;
    ensureMap();
    if (!unitAsset(std::string(kindRow(UnitKind::Soldier).folder) + soldierName(soldiertype))) return;
    createPosRight = isDrop ? tmpPosX : SquadStartX(false);
    soldiername = soldierName(soldiertype);
    // Always asked, so a drop still costs the enemy whenever it can pay.
    if (!charge(soldiername, false) && !isDrop) return;
    placeSquad(false);
}

// Returns the new unit, or null when the asset is missing, the slot refuses or the side cannot
// pay, so callers can attach camera work to a real unit only. `beforeCharge` may be null.
GameObject* CreateManagerScript::createMachine(Kind kind, int type, void (*beforeCharge)(int)) {
    ensureMap();
    const KindInfo& info = Info(kind);
    fillDuration = CoolDownFor(std::string(info.name), type, fillDuration);
    // The drone exists in one type, whatever number it is asked for; a type without a row keeps
    // the previous machine's name.
    const UnitRow* row = findUnit(kind, kind == Kind::Drone ? 1 : type);
    const std::string name = row ? std::string(row->unitName) : carname;
    const std::string path = row ? std::string(row->prefab) : std::string(info.folder) + name;
    // A machine that cannot be created costs nothing and leaves the button ready.
    if (!unitAsset(path)) return nullptr;
    // A directly pressed slot is still the selected element. Kinds fired through the marker use
    // the button that CreateTarget stored when the marker was opened.
    GameObject* button = info.pressedSlot ? selectedElement() : clickedButton.get();
    if (!StartFillButton(button, fillDuration)) return nullptr;
    // Stored only after the slot has passed, so a refused press does not change the name that a
    // type without a row falls back on.
    carname = name;
    if (beforeCharge) beforeCharge(type);
    if (!charge(carname, true)) return nullptr;
    const Vec2 offset = SpawnOffset(kind, type, true);
    GameObject* unit = spawnUnit(path, firstmappos + Vec3{offset.x, offset.y, 0}, Quat{1, 0, 0, 0},
                                 Side::Left, info.layerLeft, info.healthBar);
    if (unit) EventLog::write("spawn", unit);
    return unit;
}

// Differs from the player's path in that the prefab is always the kind's enemy folder plus the
// unit name, never the row's own prefab path. carname is shared by both sides, so for a type
// without a row the fallback is the last machine that got this far on either side.
GameObject* CreateManagerScript::CreateEnemyMachine(Kind kind, int type) {
    if (battleOver()) return nullptr;
    ensureMap();
    const KindInfo& info = Info(kind);
    const UnitRow* row = findUnit(kind, kind == Kind::Drone ? 1 : type);
    const std::string name = row ? std::string(row->unitName) : carname;
    const std::string path = std::string(info.enemyFolder) + name;
    if (!unitAsset(path)) return nullptr;
    carname = name;
    if (!charge(carname, false)) return nullptr;
    const Vec2 offset = SpawnOffset(kind, type, false);
    GameObject* unit = spawnUnit(path, lastmappos + Vec3{offset.x, offset.y, 0}, Quat{1, 0, 0, 0},
                                 Side::Right, info.layerRight, info.healthBar);
    if (!unit) return nullptr;
    // The enemy faces left by a mirrored scale, and drives left by its reversed drive (before the
    // machine starts its wheels).
    if (kind != Kind::Drone) {
        Vec3 scale = unit->transform().localScale();
        scale.x = -scale.x;
        unit->transform().setLocalScale(scale);
    }
    // Kinds without a registered reversal keep the drive of their prefab.
    if (const auto i = size_t(kind); i < driveReversals().size() && driveReversals()[i])
        driveReversals()[i](*unit, type);
    EventLog::write("spawn", unit);
    return unit;
}

void CreateManagerScript::CreateVehicle(int type) {
    createMachine(Kind::Vehicle, type);
}
void CreateManagerScript::CreateTank(int type) {
    createMachine(Kind::Tank, type);
}
void CreateManagerScript::CreatePanzer(int type) {
    createMachine(Kind::Panzer, type);
}

void CreateManagerScript::CreateEnemyVehicle(int type) {
    CreateEnemyMachine(Kind::Vehicle, type);
}
void CreateManagerScript::CreateEnemyTank(int type) {
    CreateEnemyMachine(Kind::Tank, type);
}
void CreateManagerScript::CreateEnemyPanzer(int type) {
    CreateEnemyMachine(Kind::Panzer, type);
}

// The two fields hold for this one call: they replace the flag position with pos.x and let the
// squad through without a slot or full payment. They are reset whichever way the creation returns;
// left set, the next button press would count as a drop at the old x.
void CreateManagerScript::DropSoldier(bool isleft, Vec3 pos, int soldierType) {
    isDrop = true;
    tmpPosX = pos.x;
    if (isleft) {
        CreateSoldier(soldierType);
    } else {
        CreateEnemySoldier(soldierType);
    }
    isDrop = false;
    tmpPosX = 0;
}

// Works as a toggle: while the marker is open, a press on any targeted slot only closes it,
// whatever the type, and leaves clickedButton as it was. A second press is then needed to aim with
// the new type.
void CreateManagerScript::CreateTarget(int type) {
    if (target && target->activeSelf()) {
        target->SetActive(false);
        if (buttonFire) buttonFire->SetActive(false);
        return;
    }
    // The cool-down is tested when the marker fires, with the button remembered here.
    clickedButton = selectedElement();
    if (buttonFire) buttonFire->SetActive(true);
    if (target) {
        target->SetActive(true);
        // The marker is a machine's component, above this library: it takes its code by name.
        target->SendMessage("SetCreateType", type);
    }
}

void CreateManagerScript::CloseTarget() {
    if (buttonFire) buttonFire->SetActive(false);
    if (!target) return;
    // The mark is created under the marker to take its place, then detached before the marker is
    // switched off, or it would vanish together with it. It removes itself after 3 s.
    if (GameObject* mark = Assets::LoadPrefab("Prefabs/SetTarget")) {
        GameObject& copy = Instantiate(*mark, target.get());
        copy.setParent(nullptr);  // stays where the marker was
        Destroy(copy, 3);
    }
    target->SendMessage("SetCreateType", 0);
    target->SetActive(false);
}

// A null object leaves the present selection alone. Otherwise the old selection is cleared before
// the new one is shown and stored, so that clearing cannot undo it.
void CreateManagerScript::AddSelectionObject(GameObject* go) {
    if (!go) return;
    GameManager* manager = GameManager::instance.get();
    if (manager) manager->ClearSelection();
    if (GameObject* selection = go->find("selection")) {
        selection->SetActive(true);
    } else if (GameObject* asset = Assets::LoadPrefab("Prefabs/selection")) {
        const Vec3 p = go->transform().position();
        // Soldiers are told from machines by their object name, which decides the offset: at (12,
        // 3) a soldier's marker sits at (11.9, 4.2) and a machine's at (12, 4.6).
        const bool soldier = go->name().find("soldier_type") != std::string::npos;
        GameObject& copy = Instantiate(*asset, go);
        // This name is what the lookup above searches for, so a unit selected again reuses its
        // marker instead of getting a second one.
        copy.setName("selection");
        copy.transform().setPosition(soldier ? Vec3{p.x - 0.1f, p.y + 1.2f, 0} : Vec3{p.x, p.y + 1.6f, 0});
    }
    if (manager) manager->SelectedObject = go;
}

// The names are plain strings, so renaming a method does not rename its entry. DropSoldier and
// CreateEnemyMachine are not listed and are reached from C++ only.
TV_REFLECT(CreateManagerScript) {
    r.field("firstmappos", &CreateManagerScript::firstmappos);
    r.field("lastmappos", &CreateManagerScript::lastmappos);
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
    r.op("CreateCannon", &CreateManagerScript::CreateCannon);
    r.op("CreateAirCraft", &CreateManagerScript::CreateAirCraft);
    r.op("CreateBallistics", &CreateManagerScript::CreateBallistics);
    r.op("CreateDrone", &CreateManagerScript::CreateDrone);
    r.op("CloseTarget", &CreateManagerScript::CloseTarget);
    r.op("CreateEnemySoldier", &CreateManagerScript::CreateEnemySoldier);
    r.op("CreateEnemyVehicle", &CreateManagerScript::CreateEnemyVehicle);
    r.op("CreateEnemyTank", &CreateManagerScript::CreateEnemyTank);
    r.op("CreateEnemyPanzer", &CreateManagerScript::CreateEnemyPanzer);
    r.op("CreateEnemyCannon", &CreateManagerScript::CreateEnemyCannon);
    r.op("CreateEnemyBallistics", &CreateManagerScript::CreateEnemyBallistics);
    r.op("CreateEnemyHelicopter", &CreateManagerScript::CreateEnemyHelicopter);
    r.op("CreateEnemyAirCraft", &CreateManagerScript::CreateEnemyAirCraft);
    r.op("CreateEnemyDrone", &CreateManagerScript::CreateEnemyDrone);
}

}  // namespace tv
