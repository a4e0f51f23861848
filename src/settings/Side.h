#pragma once
// The two armies. A unit carries its side as the tag of its root object ("left" is the player,
// "right" the enemy) and a flag as its `owner` field, which reads "null" until the map sets it;
// those strings stay the data's, this type is what the code passes around.
#include "platform/core/Assert.h"
#include "platform/core/GameObject.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace tv {

enum class Side : std::uint8_t { None, Left, Right };

// The tag (or flag owner) a side is written as; Side::None is the flag owner "null".
constexpr std::string_view sideTag(Side side) {
    switch (side) {
        case Side::Left:
            return "left";
        case Side::Right:
            return "right";
        case Side::None:
            break;
    }
    return "null";
}

// "left" and "right" name a side; every other text (a flag's "null", "leftflag", "") names none.
constexpr Side sideFromTag(std::string_view tag) {
    if (tag == "left") return Side::Left;
    if (tag == "right") return Side::Right;
    return Side::None;
}

constexpr Side opposite(Side side) {
    return side == Side::Left ? Side::Right : side == Side::Right ? Side::Left : Side::None;
}

// The side of a unit's root object, by its tag.
inline Side sideOf(const GameObject& unit) {
    return sideFromTag(unit.tag());
}

// Layers that come in one per side, named as the family with the side after it ("soldierleft").
// The collision matrix keeps each side's soldiers, bullets and bases apart by these.
enum class SideLayerFamily : std::uint8_t { Soldier, Bullet, BaseBlock };

inline std::string_view sideLayer(SideLayerFamily family, Side side) {
    TV_ASSERT(side != Side::None, "a side layer needs a side");
    const bool left = side == Side::Left;
    switch (family) {
        case SideLayerFamily::Soldier:
            return left ? "soldierleft" : "soldierright";
        case SideLayerFamily::Bullet:
            return left ? "bulletleft" : "bulletright";
        case SideLayerFamily::BaseBlock:
            return left ? "baseblockleft" : "baseblockright";
    }
    return {};
}

// The tag of a side's home flag, the flag whose touch by the other side wins the battle.
constexpr std::string_view homeFlagTag(Side side) {
    switch (side) {
        case Side::Left:
            return "leftflag";
        case Side::Right:
            return "rightflag";
        case Side::None:
            break;
    }
    return {};
}

// The side whose home flag carries this tag; Side::None for every other tag.
constexpr Side sideOfHomeFlag(std::string_view tag) {
    if (tag == homeFlagTag(Side::Left)) return Side::Left;
    if (tag == homeFlagTag(Side::Right)) return Side::Right;
    return Side::None;
}

}  // namespace tv
