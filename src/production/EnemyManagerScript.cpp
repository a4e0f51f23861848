/*
 * Runs the enemy's side of a battle on timers. Start picks the opening by level and fills two
 * lists of "kind-type" codes, from the level tables or, in versus mode, from the stored enemy
 * slots. Self-renewing steps then draw from the lists: soldiers by one chain, supports by another,
 * and each machine kind drawn also gets a timer of its own. All of them end in the unit factory,
 * which makes the final decision on cost and battle state, so a refused request is simply followed
 * by the next one. A separate chain keeps sending waiting soldiers forward.
 */
#include "production/EnemyManagerScript.h"

#include "battle/BattleState.h"
#include "combat/BaseScript.h"
#include "platform/core/Assert.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/store/SettingsStore.h"
#include "production/CreateManagerScript.h"
#include "settings/table/Units.h"

#include <array>
#include <charconv>
#include <utility>

namespace tv {

namespace {

// `code` becomes available at level `from` and stays so at all higher levels.
struct LevelCode {
    int from;
    const char* code;
};

constexpr std::array<LevelCode, 5> kSoldierCodes = {
    {{1, "1-1"}, {4, "1-3"}, {7, "1-4"}, {10, "1-5"}, {15, "1-6"}}};

// The array size must equal the number of rows: a larger one would add entries of {0, nullptr},
// which pass the level test and would build a string from null.
constexpr std::array<LevelCode, 35> kSupportCodes = {{
    {9, "2-1"},  {13, "2-2"}, {17, "3-1"}, {20, "2-3"}, {23, "2-4"}, {25, "4-1"}, {27, "2-5"},
    {30, "3-2"}, {33, "3-3"}, {36, "3-4"}, {38, "5-1"}, {40, "3-5"}, {43, "4-2"}, {46, "4-3"},
    {49, "4-4"}, {51, "6-1"}, {53, "4-5"}, {56, "5-2"}, {59, "5-3"}, {62, "5-4"}, {64, "7-1"},
    {66, "5-5"}, {69, "6-2"}, {72, "6-3"}, {75, "6-4"}, {77, "8-1"}, {79, "6-5"}, {82, "7-2"},
    {85, "7-3"}, {88, "8-2"}, {90, "7-4"}, {93, "8-3"}, {95, "7-5"}, {98, "8-4"}, {100, "8-5"},
}};

// From this level on the enemy opens with its chains at once and supports come every 3 to 9 s.
constexpr int kFastLevel = 85;

// The whole text must be a number: "4" gives 4, while "4x", an empty text and a value too large
// for int give 0.
int parseInt(std::string_view s) {
    int n = 0;
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    return ec == std::errc() && p == s.data() + s.size() ? n : 0;
}

// The numbers before and after the "-" of a unit code.
std::pair<int, int> splitCode(const std::string& code) {
    // "4-3" gives {4, 3} and "7" gives {7, 0}. With a second dash the rest is no number: "3-1-2"
    // gives {3, 0}.
    const auto dash = code.find('-');
    if (dash == std::string::npos) return {parseInt(code), 0};
    return {parseInt(std::string_view(code).substr(0, dash)),
            parseInt(std::string_view(code).substr(dash + 1))};
}

}  // namespace

// Levels 1 to 4 have fixed openings without a support chain; every other value takes the default
// branch. The lists are filled after the timers are set, which works because the shortest delay is
// 1 s. Versus mode changes the lists only, the timing still follows the level. Bases are collected
// once, so one added later gets no run orders.
void EnemyManagerScript::Start() {
    for (GameObject* base : world().FindGameObjectsWithTag("basepref")) bases.emplace_back(base);
    level_ = SettingsStore::GetInt("ActiveLevel");
    versus_ = SettingsStore::GetInt("VSMode") == 1;

    switch (level_) {
        case 1:
            for (float t : {3.0f, 6.0f, 9.0f}) Invoke("CreateSoldier", t);
            break;
        case 2:
            for (float t : {3.0f, 6.0f, 9.0f, 15.0f}) Invoke("CreateSoldier", t);
            break;
        case 3:
            for (float t : {3.0f, 6.0f, 9.0f, 15.0f}) Invoke("CreateSoldier", t);
            Invoke("OrderRun", 25);
            break;
        case 4:
            for (float t : {3.0f, 6.0f, 9.0f, 15.0f, 20.0f}) Invoke("CreateSoldier", t);
            Invoke("OrderRun", 25);
            break;
        default:
            if (level_ < kFastLevel) Invoke("CreateSoldier", 1);
            Invoke("OrderSoldier", level_ < kFastLevel ? 3.0f : 1.0f);
            Invoke("OrderRun", float(Random::Range(5, 14)));
            Invoke("OrderSupport", float(Random::Range(8, 24)));
            break;
    }

    if (versus_) {
        AddVSUnits();
    } else {
        AddSoldierUnits(level_);
        AddUnits(level_);
    }
    const int tens = level_ / 10;  // the difficulty steps up once every ten levels
    difficultyVal = float(tens);
}

// The assigned object comes first, then the factory's shared instance. Callers must still test for
// null.
CreateManagerScript* EnemyManagerScript::factory() const {
    if (createManager) {
        if (auto* f = createManager->GetComponent<CreateManagerScript>()) return f;
    }
    CreateManagerScript* f = CreateManagerScript::instance.get();
    TV_ASSERT(f, "the battle scene holds no unit factory for the enemy command");
    return f;
}

// Adds every code reached so far, not just the newest: level 8 gives 1-1, 1-3 and 1-4. It appends,
// so a second call would double the entries.
void EnemyManagerScript::AddSoldierUnits(int level) {
    for (const LevelCode& c : kSoldierCodes) {
        if (c.from <= level) soldiers.emplace_back(c.code);
    }
}

void EnemyManagerScript::AddUnits(int level) {
    for (const LevelCode& c : kSupportCodes) {
        if (c.from <= level) supports.emplace_back(c.code);
    }
}

// Empty for an unknown item and for a kind whose enemyCode is 0; AddVSEnemyUnits drops such slots.
// An item of type 2 in a kind with code 4 gives "4-2".
std::string EnemyManagerScript::CodeFor(const std::string& itemName) {
    const UnitRow* row = findItem(itemName);
    const int kind = row ? kindRow(row->kind).enemyCode : 0;
    if (kind == 0) return {};
    return std::to_string(kind) + "-" + std::to_string(row->type);
}

void EnemyManagerScript::AddVSUnits() {
    for (int slot = 1; slot <= 10; ++slot)
        AddVSEnemyUnits(SettingsStore::GetString("EnemySlot" + std::to_string(slot)));
}

// The dash belongs to the prefix test, so a kind code such as 10 would not pass for soldiers. The
// same unit in two slots is stored twice and so is drawn more often.
void EnemyManagerScript::AddVSEnemyUnits(const std::string& unitName) {
    const std::string code = CodeFor(unitName);
    if (code.empty()) return;
    (code.starts_with("1-") ? soldiers : supports).push_back(code);
}

// The 20 is only a floor for trying at all; the factory still charges the real cost.
void EnemyManagerScript::CreateSoldier() {
    if (enemyPower() < 20 || soldiers.empty()) return;
    const int k = Random::Range(0, 2);
    randomNumber = Random::Range(0, int(soldiers.size()) - 1);
    // Outside versus mode a nonzero draw gives the basic type 1, whatever the level has unlocked.
    // Only a draw of 0 picks from the list, where "1-5" gives type 5. Versus mode uses the list
    // each time.
    if (k != 0 && !versus_) {
        rndSayi = 1;
    } else {
        if (randomNumber < 0 || randomNumber >= int(soldiers.size())) {
            log::warn("production", "Invalid randomNumber for soldiers list.");
            return;
        }
        const std::string& code = soldiers[size_t(randomNumber)];
        const auto dash = code.find('-');
        strItemSoldier = dash == std::string::npos ? code : code.substr(dash + 1);
        rndSayi = parseInt(strItemSoldier);
    }
    if (CreateManagerScript* f = factory()) f->CreateEnemySoldier(rndSayi);
}

// The next call is set whether or not a squad came out, so a lack of power only delays the enemy.
// A draw of 0 makes a long pause of 20 s, the others one of 2 to 6 s.
void EnemyManagerScript::OrderSoldier() {
    if (enemyHalted()) return;  // the chain ends for good
    CreateSoldier();
    Invoke("OrderSoldier", Random::Range(0, 2) == 0 ? 20.0f : Random::Range(2.0f, 6.0f));
}

void EnemyManagerScript::OrderSupport() {
    if (enemyHalted()) return;
    CreateSupport();
    // The longest wait shrinks with the level: at level 47 difficultyVal is 4, so it lies between
    // 8 and 21 s. Below level 85 the upper end never falls under 17.
    Invoke("OrderSupport",
           level_ >= kFastLevel ? Random::Range(3.0f, 9.0f) : Random::Range(8.0f, 25.0f - difficultyVal));
}

void EnemyManagerScript::CreateSupport() {
    if (enemyPower() < 20 || supports.empty()) return;
    randomNumber = Random::Range(0, int(supports.size()) - 1);
    if (randomNumber < 0 || randomNumber >= int(supports.size())) {
        log::warn("production", "Invalid randomNumber for supports list.");
        return;
    }
    strItem = supports[size_t(randomNumber)];
    std::tie(rndSayi2, typeNo) = splitCode(strItem);
    // The kind is kept and only the type is drawn anew: "5-" splits into {5, 0} and still produces
    // a machine of kind 5.
    if (typeNo < 1 || typeNo > 5) {
        log::warn("production", "typeno farklı geldi ve random ile duzeltildi: {}", typeNo);
        typeNo = Random::Range(1, 4);
    }
    // Soldiers come by their own chain; a support code names a machine kind.
    const UnitKindRow* kind = findKindByEnemyCode(rndSayi2);
    if (kind && kind->kind != UnitKind::Soldier) produceKind(kind->kind);
}

// typeNo is shared by all kinds, so a timed step asks for the type of the latest support draw, not
// the one that started it. The timer is renewed even when the factory refuses, and there is no
// halt test here: after the battle the factory turns the requests down.
void EnemyManagerScript::produceKind(UnitKind kind) {
    if (CreateManagerScript* f = factory()) f->CreateEnemyMachine(kind, typeNo);
    // The kind's step has the name of the factory's player operation ("CreateVehicle").
    const std::string step(kindRow(kind).createOp);
    // The step calls this method again when it fires. Without the cancel each run would add one
    // more repeating timer for the kind, and production would multiply.
    CancelInvoke(step);
    const float first = float(Random::Range(5, 29));
    const float period = float(Random::Range(5, 29));
    InvokeRepeating(step, first, period);
}

// Timers call a step by name and pass no argument, so each kind needs a method of its own that
// supplies it.
void EnemyManagerScript::CreateVehicle() {
    produceKind(UnitKind::Vehicle);
}
void EnemyManagerScript::CreateCannon() {
    produceKind(UnitKind::Cannon);
}
void EnemyManagerScript::CreatePanzer() {
    produceKind(UnitKind::Panzer);
}
void EnemyManagerScript::CreateTank() {
    produceKind(UnitKind::Tank);
}
void EnemyManagerScript::CreateHelicopter() {
    produceKind(UnitKind::Helicopter);
}
void EnemyManagerScript::CreateAirCraft() {
    produceKind(UnitKind::Aircraft);
}
void EnemyManagerScript::CreateBallistics() {
    produceKind(UnitKind::Ballistics);
}

// Renews itself without a halt test, unlike the two production chains.
void EnemyManagerScript::OrderRun() {
    RunOrder();
    Invoke("OrderRun", float(Random::Range(5, 14)));
}

// Only bases whose right stop point is touched get the order; destroyed bases and those without
// such a point are passed over.
void EnemyManagerScript::RunOrder() {
    for (const Ref<GameObject>& base : bases) {
        if (!base) continue;
        GameObject* stop = base->find("stoppointright");
        auto* script = stop ? stop->GetComponent<BaseScript>() : nullptr;
        if (script && script->rightTouched) stop->SendMessage("RunSoldiers");
    }
}

// The names given to Invoke, and the createOp texts used by produceKind, have to match these
// entries, so change them together.
TV_REFLECT(EnemyManagerScript) {
    r.field("createManager", &EnemyManagerScript::createManager);
    r.op("CreateSoldier", &EnemyManagerScript::CreateSoldier);
    r.op("OrderSoldier", &EnemyManagerScript::OrderSoldier);
    r.op("OrderRun", &EnemyManagerScript::OrderRun);
    r.op("OrderSupport", &EnemyManagerScript::OrderSupport);
    r.op("CreateSupport", &EnemyManagerScript::CreateSupport);
    r.op("CreateVehicle", &EnemyManagerScript::CreateVehicle);
    r.op("CreateCannon", &EnemyManagerScript::CreateCannon);
    r.op("CreatePanzer", &EnemyManagerScript::CreatePanzer);
    r.op("CreateTank", &EnemyManagerScript::CreateTank);
    r.op("CreateHelicopter", &EnemyManagerScript::CreateHelicopter);
    r.op("CreateAirCraft", &EnemyManagerScript::CreateAirCraft);
    r.op("CreateBallistics", &EnemyManagerScript::CreateBallistics);
    r.op("RunOrder", &EnemyManagerScript::RunOrder);
    r.op("AddSoldierUnits", &EnemyManagerScript::AddSoldierUnits);
    r.op("AddUnits", &EnemyManagerScript::AddUnits);
    r.op("AddVSUnits", &EnemyManagerScript::AddVSUnits);
    r.op("AddVSEnemyUnits", &EnemyManagerScript::AddVSEnemyUnits);
}

}  // namespace tv
