#pragma once
// Private to the physics library: Box2D itself, and the conversions between the engine's values
// and handles and Box2D's.
#include "platform/core/Types.h"

#include <box2d/box2d.h>

namespace tv {

namespace detail {
// Public headers hold Box2D objects as pointers to these never-defined types.
struct Fixture;
struct Joint;
}  // namespace detail

inline b2Vec2 toB2(Vec2 v) {
    return {v.x, v.y};
}
inline Vec2 toVec2(const b2Vec2& v) {
    return {v.x, v.y};
}

inline b2Fixture* toB2(detail::Fixture* f) {
    return reinterpret_cast<b2Fixture*>(f);
}
inline detail::Fixture* handleOf(b2Fixture* f) {
    return reinterpret_cast<detail::Fixture*>(f);
}
inline b2WheelJoint* toB2(detail::Joint* j) {
    return reinterpret_cast<b2WheelJoint*>(j);
}
inline detail::Joint* handleOf(b2Joint* j) {
    return reinterpret_cast<detail::Joint*>(j);
}

}  // namespace tv
