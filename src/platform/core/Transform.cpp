/*
 * Turns local position, rotation and scale into world values by walking up the owner's parents,
 * and world values back into local ones through the parent. The inverse matrix and each parent's
 * local matrix are kept between calls and checked against change stamps. The setters here end in
 * touch, since a write without a new stamp would leave those kept matrices stale.
 */
#include "platform/core/Transform.h"

#include "platform/core/GameObject.h"

#include <algorithm>
#include <cmath>

namespace tv {
namespace {

float wrapDegrees(float d) {
    float w = std::fmod(d, 360.0f);
    if (w < 0) w += 360.0f;
    if (w >= 359.9995f) w = 0;  // keep -0.0001 from showing as 360
    return w;
}

// A turn about one axis. Most turns are about z alone: a +0 angle gives exactly what the sine
// and cosine would (1, +0, +0, +0) without computing them; -0 keeps its sign through them.
Quat axisTurn(float radians, Vec3 axis) {
    if (radians == 0 && !std::signbit(radians)) return Quat(1, 0, 0, 0);
    return glm::angleAxis(radians, axis);
}

}  // namespace

Quat Transform::quatFromEuler(Vec3 degrees) {
    const Vec3 r = glm::radians(degrees);
    const Quat qx = axisTurn(r.x, Vec3(1, 0, 0));
    const Quat qy = axisTurn(r.y, Vec3(0, 1, 0));
    const Quat qz = axisTurn(r.z, Vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

Vec3 Transform::eulerFromQuat(Quat q) {
    // R = Ry * Rx * Rz; read the angles back from the matrix (m[column][row]).
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    const float r12 = m[2][1];
    float x, y, z;
    if (std::abs(r12) < 0.99999f) {
        x = std::asin(-r12);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // With x at 90 or -90 degrees, y and z turn about the same axis, so z is set to 0 and y
        // takes the whole turn: x 90, y 30, z 10 reads back as 90, 20, 0.
        x = r12 < 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z))};
}

glm::mat4 Transform::localMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

glm::mat4 Transform::localToWorld() const {
    glm::mat4 m = localMatrix();
    for (const GameObject* p = owner_.parent(); p; p = p->parent()) m = p->transform().keptLocalMatrix() * m;
    return m;
}

Transform::Kept& Transform::kept() const {
    if (!kept_) kept_ = std::make_unique<Kept>();
    return *kept_;
}

const glm::mat4& Transform::keptLocalMatrix() const {
    Kept& k = kept();
    if (k.localFor != changedAt_) {
        k.local = localMatrix();
        k.localFor = changedAt_;
    }
    return k.local;
}

glm::mat4 Transform::worldToLocal() const {
    Kept& k = kept();
    // The inverse is marked with the latest stamp of all, and any later change takes a higher one:
    // made at 12, it holds until something in this chain is stamped 13 or more.
    if (!k.hasInverse || changedInChainAt() > k.inverseAt) {
        k.inverse = glm::inverse(localToWorld());
        k.inverseAt = lastStamp_;
        k.hasInverse = true;
    }
    return k.inverse;
}

Vec3 Transform::position() const {
    Vec3 p = localPosition_;
    for (const GameObject* g = owner_.parent(); g; g = g->parent()) {
        const Transform& t = g->transform();
        // Scale, then rotate, then move, the order localMatrix uses: x 1 under an unturned parent
        // at x 5 with scale 2 gives 7.
        p = t.localPosition_ + t.localRotation_ * (t.localScale_ * p);
    }
    return p;
}

void Transform::setPosition(Vec3 world) {
    const GameObject* p = owner_.parent();
    localPosition_ = p ? p->transform().InverseTransformPoint(world) : world;
    touch();
}

Quat Transform::rotation() const {
    Quat q = localRotation_;
    for (const GameObject* g = owner_.parent(); g; g = g->parent()) q = g->transform().localRotation_ * q;
    return q;
}

void Transform::setRotation(Quat world) {
    const GameObject* p = owner_.parent();
    // World rotation is parent times local, so the parent's inverse goes on the left to leave the
    // local part.
    localRotation_ = glm::normalize(p ? glm::inverse(p->transform().rotation()) * world : world);
    touch();
}

uint64_t Transform::changedInChainAt() const {
    uint64_t at = changedAt_;
    for (const GameObject* g = owner_.parent(); g; g = g->parent())
        at = std::max(at, g->transform().changedAt_);
    return at;
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (const GameObject* g = owner_.parent(); g; g = g->parent()) s *= g->transform().localScale_;
    return s;
}

}  // namespace tv
