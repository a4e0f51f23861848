#include "app/AutoPlayer.h"

#include "battle/GameManager.h"
#include "camera/CameraFollow.h"
#include "camera/DragCamMenu.h"
#include "combat/PlayStopScript.h"
#include "machines/TargetScript.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "power/PowerScript.h"
#include "production/CreateManagerScript.h"

#include <algorithm>
#include <array>

namespace tv {
namespace {

// The view keeps this far inside the two home pieces, as the camera's drag limits do.
constexpr float kViewMargin = 4.4f;
// The player's front stands a little left of the middle, so the enemy it faces is in view.
constexpr float kFrontLead = 4;
// With no enemy unit on the ground, a strike goes this far short of its base.
constexpr float kStrikeShort = 8;
// A strike point is pressed only this share of the screen's width inside its edges.
constexpr float kAimInside = 0.08f;

bool pressable(const Button* button) {
    return button && button->gameObject().activeInHierarchy() && button->isActiveAndEnabled() &&
           button->IsInteractable();
}

// The middle of a control on the screen, if it is on the screen.
std::optional<Vec2> onScreen(const GameObject& control) {
    const auto* rect = control.GetComponent<RectTransform>();
    if (!rect) return std::nullopt;
    const Rect& r = rect->screenRect();
    const Vec2 mid{r.x + r.width / 2, r.y + r.height / 2};
    if (r.width <= 0 || r.height <= 0 || mid.x < 0 || mid.y < 0 || mid.x >= float(Screen::width()) ||
        mid.y >= float(Screen::height())) {
        return std::nullopt;
    }
    return mid;
}

// As a person drags the view: a follow ends, and the view stays within the drag limits.
void moveViewTo(World& world, float x) {
    Camera* cam = Camera::main();
    if (!cam) return;
    if (CameraFollow* follow = CameraFollow::instance.get(); follow && follow->target)
        follow->StopFollowCam();
    const DragCamMenu* drag = cam->gameObject().GetComponent<DragCamMenu>();
    GameObject* first = world.FindWithTag("firstmap");
    GameObject* last = world.FindWithTag("lastmap");
    if (drag && drag->limitsFromMap()) {
        x = drag->limited(x);
    } else if (first && last) {
        const float lo = first->transform().position().x + kViewMargin;
        const float hi = last->transform().position().x - kViewMargin;
        x = lo <= hi ? std::clamp(x, lo, hi) : lo;
    }
    Vec3 p = cam->transform().position();
    p.x = x;
    cam->transform().setPosition(p);
}

}  // namespace

void AutoPlayer::beforeUpdate(World& world) {
    // A click is a press and, one frame later, a release at the same point.
    if (releaseAt_) {
        Input::injectPointer(PointerAction::Up, *releaseAt_);
        releaseAt_.reset();
        return;
    }
    if (auto at = nextPress(world)) {
        Input::injectPointer(PointerAction::Move, *at);
        Input::injectPointer(PointerAction::Down, *at);
        releaseAt_ = at;
        ++presses_;
        return;
    }
    if (!markerOpen()) watchFront();
}

std::optional<Vec2> AutoPlayer::nextPress(World& world) {
    const GameManager* gm = GameManager::instance.get();
    if (!gm || gm->gameOver || Time::timeScale() <= 0) return std::nullopt;
    if (markerOpen()) return aimAndFire(world);
    if (auto at = holdButton(world)) return at;
    return readySlot();
}

// The leftmost base whose button is on hold; the view goes there first when it is out of sight.
std::optional<Vec2> AutoPlayer::holdButton(World& world) {
    // The buttons live in the bases: found through the tag index, not by a search of every object.
    PlayStopScript* leftmost = nullptr;
    for (const GameObject* base : world.FindGameObjectsWithTag("basepref")) {
        for (PlayStopScript* control : base->GetComponentsInChildren<PlayStopScript>()) {
            if (control->isOpen || !pressable(control->button.get())) continue;
            if (!leftmost || control->transform().position().x < leftmost->transform().position().x)
                leftmost = control;
        }
    }
    if (!leftmost) return std::nullopt;
    if (auto at = onScreen(leftmost->button->gameObject())) return at;
    moveViewTo(world, leftmost->transform().position().x);
    return std::nullopt;  // pressed once the view has been laid out again
}

std::optional<Vec2> AutoPlayer::readySlot() const {
    const GameManager* gm = GameManager::instance.get();
    const PowerScript* power = PowerScript::instance.get();
    if (!power || power->leftCount < PowerScript::kCost) return std::nullopt;
    const std::array<const Ref<Button>*, 10> slots = {
        &gm->ButtonSlot1, &gm->ButtonSlot2, &gm->ButtonSlot3, &gm->ButtonSlot4, &gm->ButtonSlot5,
        &gm->ButtonSlot6, &gm->ButtonSlot7, &gm->ButtonSlot8, &gm->ButtonSlot9, &gm->ButtonSlot10};
    for (size_t i = 0; i < slots.size(); ++i) {
        const Button* button = slots[i]->get();
        if (!pressable(button) || SettingsStore::GetString("Slot" + std::to_string(i + 1)).empty()) continue;
        const auto* image = button->gameObject().GetComponent<Image>();
        if (!image || image->fillAmount() != 1) continue;  // still cooling down
        if (auto at = onScreen(button->gameObject())) return at;
    }
    return std::nullopt;
}

bool AutoPlayer::markerOpen() {
    const TargetScript* marker = TargetScript::instance.get();
    return marker && marker->gameObject().activeInHierarchy();
}

std::optional<Vec2> AutoPlayer::aimAndFire(World& world) {
    const CreateManagerScript* factory = CreateManagerScript::instance.get();
    if (!factory) return std::nullopt;
    if (aimed_) {
        const GameObject* fire = factory->buttonFire.get();
        const Button* button = fire ? fire->GetComponent<Button>() : nullptr;
        if (!pressable(button)) return std::nullopt;
        aimed_ = false;
        return onScreen(*fire);
    }
    // Where the enemy stands nearest: its front unit, or short of its home base.
    const GameManager* gm = GameManager::instance.get();
    float x = factory->lastmappos.x - kStrikeShort;
    if (gm->RightTarget) {
        x = gm->RightTarget->transform().position().x;
    } else if (gm->LeftTarget) {
        x = gm->LeftTarget->transform().position().x + kStrikeShort;
    }
    const Camera* cam = Camera::main();
    if (!cam) return std::nullopt;
    const Vec3 at = cam->WorldToScreenPoint({x, factory->firstmappos.y, 0});
    const float w = float(Screen::width());
    const float lo = w * kAimInside;
    const float hi = w * (1 - kAimInside);
    if ((at.x < lo || at.x > hi) && !viewMovedForAim_) {
        moveViewTo(world, x);
        viewMovedForAim_ = true;
        return std::nullopt;  // pressed once the view has moved there
    }
    aimed_ = true;
    viewMovedForAim_ = false;
    // The marker takes only the x of a press, so it presses high enough to miss the slots.
    return Vec2{std::clamp(at.x, lo, hi), float(Screen::height()) * 0.6f};
}

// A unit the camera follows (a launcher, a drone, a selection) keeps the view; otherwise the view
// stays on the player's front.
void AutoPlayer::watchFront() const {
    const GameManager* gm = GameManager::instance.get();
    if (!gm || !gm->LeftTarget) return;
    if (const CameraFollow* follow = CameraFollow::instance.get(); follow && follow->target) return;
    moveViewTo(gm->world(), gm->LeftTarget->transform().position().x + kFrontLead);
}

}  // namespace tv
