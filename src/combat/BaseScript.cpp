/*
 * Runs the hold, capture and release at one stop point. A unit entering the trigger may be told to
 * stop, then capture sets the flag's owner at once and schedules the step that repaints the flag,
 * changes the base's layer and runs CheckVictory over the flags of the whole world. RunSoldiers
 * hides the point, orders nearby units on and schedules ReactivateObject to bring it back. The
 * scheduled steps are given as strings, the same names that TV_REFLECT lists.
 */
#include "combat/BaseScript.h"
#include "platform/core/Names.h"

#include "battle/GameManager.h"
#include "combat/FlagScript.h"
#include "combat/PlayStopScript.h"
#include "platform/core/Assert.h"
#include "platform/core/EventLog.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Animator.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/store/SettingsStore.h"

namespace tv {

TV_REFLECT(BaseScript) {
    r.field("targetObjectcanvas", &BaseScript::targetObjectcanvas);
    r.field("leftobject", &BaseScript::leftobject);
    r.field("mainPos", &BaseScript::mainPos);
    r.field("targetObject", &BaseScript::targetObject);
    r.field("targetObject2", &BaseScript::targetObject2);
    r.field("rightTouched", &BaseScript::rightTouched);
    r.field("flag", &BaseScript::flag);
    r.field("targetTag", &BaseScript::targetTag);
    r.field("allLeft", &BaseScript::allLeft);
    r.field("allRight", &BaseScript::allRight);
    r.op("RunSoldiers", &BaseScript::RunSoldiers);
    r.op("ChangeFlagLeft", &BaseScript::ChangeFlagLeft);
    r.op("ChangeFlagRight", &BaseScript::ChangeFlagRight);
    r.op("CheckVictory", &BaseScript::CheckVictory);
    r.op("DeactivateObject", &BaseScript::DeactivateObject);
    r.op("ReactivateObject", &BaseScript::ReactivateObject);
    r.op("PlayRunSound", &BaseScript::PlayRunSound);
}

namespace {

constexpr float kCaptureDelay = 3;
constexpr float kRearmDelay = 5;
constexpr float kReleaseRadius = 10;
constexpr float kEnemyQueueStep = 0.35f;

// Gives null when the flag, its "FlagSquare" or a renderer is absent, so callers must test the
// result.
SpriteRenderer* flagPicture(GameObject* flag) {
    GameObject* square = flag ? flag->find("FlagSquare") : nullptr;
    return square ? square->GetComponentInChildren<SpriteRenderer>(true) : nullptr;
}

std::string flagName(Side side) {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return {};
    return side == Side::Left ? gm->LeftFlag : gm->RightFlag;
}

// The scheduled step that shows a capture on the flag three seconds after it.
const char* changeFlagStep(Side side) {
    return side == Side::Left ? "ChangeFlagLeft" : "ChangeFlagRight";
}

}  // namespace

std::string BaseScript::FlagPictureName(GameObject* flagObject) {
    SpriteRenderer* picture = flagPicture(flagObject);
    return picture && picture->sprite ? picture->sprite->name : std::string();
}

bool BaseScript::ShowsColours(GameObject* flagObject, Side side) {
    GameManager* gm = GameManager::instance.get();
    // Without a manager there are no countries to compare with, so no flag counts for either side.
    if (!gm || FlagPictureName(flagObject) != flagName(side)) return false;
    if (gm->LeftFlag != gm->RightFlag) return true;
    FlagScript* fs = flagObject ? flagObject->GetComponent<FlagScript>() : nullptr;
    // This is reached only when both countries have the same name. With both names empty, even a
    // flag without a picture matches, and the owner tag alone separates the sides.
    return fs && sideFromTag(fs->owner) == side;
}

void BaseScript::SetFlagPicture(GameObject* flagObject, const std::string& country) {
    if (SpriteRenderer* picture = flagPicture(flagObject)) {
        // A country whose sprite does not load leaves the former picture in place.
        if (SpriteRef s = Sprites::load("Prefabs/flags_style1_small/" + country)) picture->sprite = s;
    }
}

GameObject* BaseScript::base() const {
    return gameObject().parent();
}

std::string_view BaseScript::StopPointName(Side side) {
    return side == Side::Left ? "stoppointleft" : "stoppointright";
}

// A stop point released before it started (its base set to go in the scene) must still come back
// to where it stood, so its place is known from the moment it wakes.
void BaseScript::Awake() {
    const Vec3 p = transform().localPosition();
    mainPos = {p.x, p.y};
}

void BaseScript::Start() {
    GameObject* b = base();
    TV_ASSERT(b, "stop point {} is not under a base", gameObject().name());
    if (!b) return;
    flag = b->find("flag");
    targetObjectcanvas = b->find("Canvas");
    // The canvas starts hidden; OnTriggerEnter2D shows it once a left unit is held.
    if (targetObjectcanvas) targetObjectcanvas->SetActive(false);
    const Vec3 p = transform().localPosition();
    mainPos = {p.x, p.y};
    // The side comes from the object's own name, so renaming a stop point can change which units
    // it reacts to.
    leftobject = contains(gameObject().name(), sideTag(Side::Left));
}

bool BaseScript::holdsPlayer() const {
    GameObject* b = base();
    GameObject* button = b ? b->find("Canvas 2/ButtonPlayStop") : nullptr;
    PlayStopScript* control = button ? button->GetComponent<PlayStopScript>() : nullptr;
    // A base without the button or its PlayStopScript never holds left units; they capture the
    // flag and keep their orders.
    return control && !control->isOpen;
}

void BaseScript::capture(Side side) {
    GameObject* f = flag.get();
    TV_ASSERT(f, "the base of stop point {} has no \"flag\" child", gameObject().name());
    if (!f) return;
    // Taking a flag that already shows one's own colours changes nothing.
    if (ShowsColours(f, side)) return;
    Invoke(changeFlagStep(side), kCaptureDelay);
    // The owner changes now but the picture only after the delay. Until then, ShowsColours still
    // goes by the old picture when the two countries differ.
    if (FlagScript* fs = f->GetComponent<FlagScript>()) fs->owner = sideTag(side);
    if (Animator* anim = f->GetComponent<Animator>()) anim->Play();
    EventLog::write("flag_owner", f, {{"owner", std::string(sideTag(side))}});
}

void BaseScript::OnTriggerEnter2D(Collider2D& other) {
    GameObject& unit = other.gameObject();
    const std::string& name = unit.name();
    // Objects are told apart by name: only those with "type" in it count as units, and "vehicle"
    // marks the ones that are never told to stop here.
    if (!contains(name, "type")) return;
    const bool vehicle = contains(name, "vehicle");

    const Side side = sideOf(unit);
    if (side == Side::Left && leftobject) {
        if (!vehicle && holdsPlayer()) {
            unit.SendMessage("StopOrder");
            if (targetObjectcanvas) targetObjectcanvas->SetActive(true);
            // The next unit stops one body behind this one.
            transform().Translate({-other.bounds().size.x, 0, 0});
        }
        // Capturing does not depend on holding: vehicles and units that are let through take the
        // flag too.
        capture(Side::Left);
    } else if (side == Side::Right && !leftobject) {
        rightTouched = true;
        if (!vehicle) unit.SendMessage("StopOrder");
        // Each right unit that enters, vehicles included, shifts the point by 0.35, so three of
        // them move it by 1.05. ReactivateObject undoes the sum.
        transform().Translate({kEnemyQueueStep, 0, 0});
        capture(Side::Right);
    }
}

void BaseScript::changeFlag(Side side) {
    if (GameObject* b = base()) b->setLayer(sideLayer(SideLayerFamily::BaseBlock, side));
    // The picture must change before CheckVictory, which reads it to decide whose flag this is.
    SetFlagPicture(flag.get(), flagName(side));
    EventLog::write("flag_picture", flag.get(), {{"picture", FlagPictureName(flag.get())}});
    CheckVictory();
}

void BaseScript::ChangeFlagLeft() {
    changeFlag(Side::Left);
}

void BaseScript::ChangeFlagRight() {
    changeFlag(Side::Right);
}

void BaseScript::CheckVictory() {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    const std::vector<GameObject*> flags = world().FindGameObjectsWithTag("flag");
    // Each check judges the flags as they are now: mixed flags seen once must not stop a later victory.
    allLeft = true;
    allRight = true;
    // One flag without the side's colours is enough to rule that side out, so a mixed set ends the
    // battle for neither.
    for (GameObject* f : flags) {
        if (!ShowsColours(f, Side::Left)) {
            allLeft = false;
            break;
        }
    }
    for (GameObject* f : flags) {
        if (!ShowsColours(f, Side::Right)) {
            allRight = false;
            break;
        }
    }
    if (allLeft) {
        gm->GameOver(true);
    } else if (allRight) {
        gm->GameOver(false);
    }
}

void BaseScript::RunSoldiers() {
    GameObject* b = base();
    if (!b) return;
    // Both points are looked up before DeactivateObject, because that step and ReactivateObject
    // work through these references and do nothing when they are null.
    targetObject = b->find(StopPointName(Side::Left));
    targetObject2 = b->find(StopPointName(Side::Right));
    targetObjectcanvas = b->find("Canvas");
    // targetTag is the left side's tag by default, so only the right point needs to change it.
    if (gameObject().name() == StopPointName(Side::Right)) targetTag = sideTag(Side::Right);

    DeactivateObject();
    Invoke("ReactivateObject", kRearmDelay);

    EventLog::write("base_release", b, {{"released", targetTag}});
    colliders.clear();
    const Vec3 at = b->transform().position();
    // The circle is centred on the base, not on the stop point. Every unit of the side within 10
    // units gets the order, whether or not it was stopped here, except vehicles.
    for (Collider2D* c : Physics2D::OverlapCircleAll({at.x, at.y}, kReleaseRadius)) {
        // Everything in the circle is recorded, not just the units that are sent on.
        colliders.emplace_back(c);
        GameObject& unit = c->gameObject();
        if (unit.CompareTag(targetTag) && !contains(unit.name(), "vehicle")) unit.SendMessage("MoveOrder");
    }

    if (SettingsStore::GetInt("ActiveLevel") == 1) {
        if (GameObject* tip = world().Find("Canvas/PanelHeader/TutorialObject2")) tip->SetActive(false);
    }
}

// The stop point hides itself while its units are let through; the scheduled step that shows it
// again lives on this behaviour, and named steps keep running on an inactive object.
void BaseScript::DeactivateObject() {
    // Only the left point has the canvas to hide, since only left units cause it to show.
    if (leftobject) {
        if (targetObjectcanvas) targetObjectcanvas->SetActive(false);
        if (targetObject) targetObject->SetActive(false);
    } else if (targetObject2) {
        targetObject2->SetActive(false);
    }
}

void BaseScript::ReactivateObject() {
    // This picks the same point that DeactivateObject hid, which is the one mainPos was recorded
    // for.
    GameObject* point = leftobject ? targetObject.get() : targetObject2.get();
    if (!point) return;
    point->SetActive(true);
    const float z = point->transform().localPosition().z;
    // Entering units have moved the point along x, so it returns to its recorded place; otherwise
    // the shifts would add up from one release to the next. The z value is kept because mainPos
    // holds only x and y.
    point->transform().setLocalPosition({mainPos.x, mainPos.y, z});
    if (!leftobject) rightTouched = false;
}

void BaseScript::PlayRunSound() {
    if (GameManager* gm = GameManager::instance.get()) gm->gameObject().SendMessage("RunSound");
}

}  // namespace tv
