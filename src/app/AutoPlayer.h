#pragma once
// A stand-in for the player, for tests and demonstrations (--autoplay). Like a person at the
// screen it presses, through the pointer and the event system, the bases' go/hold buttons that
// are on hold and the slot buttons that are ready, whenever such a press can succeed: the battle
// is on, the button is shown and interactable, a slot has an item, has cooled down and the
// player can pay. It scrolls the view to a base whose button it cannot see (ending a camera
// follow, as a drag does), leaves the view to a follow while there is one, and otherwise keeps the
// view on the player's front. A strike slot opens the target marker; it then presses the
// battlefield at the enemy's front and fires.
#include "platform/core/Types.h"
#include "platform/core/World.h"

#include <optional>

namespace tv {

class GameObject;

class AutoPlayer final : public System {
public:
    void beforeUpdate(World& world) override;

    // The next press it would make now: the screen point of a button; empty if none can succeed.
    std::optional<Vec2> nextPress(World& world);
    int presses() const { return presses_; }

private:
    std::optional<Vec2> holdButton(World& world);
    std::optional<Vec2> readySlot() const;
    void watchFront() const;
    // The target marker of a strike slot: a press on the battlefield near the enemy's front,
    // then the fire button.
    static bool markerOpen();
    std::optional<Vec2> aimAndFire(World& world);

    std::optional<Vec2> releaseAt_;
    int presses_ = 0;
    bool aimed_ = false;
    // The view was moved toward the strike point once; a point it cannot bring into the aiming
    // band (beyond the drag limits) is then pressed at the band's edge.
    bool viewMovedForAim_ = false;
};

}  // namespace tv
