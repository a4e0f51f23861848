#pragma once
// Position, rotation and scale of a game object, local to its parent; world values are derived.
// Rotations are quaternions; Euler angles are degrees applied z, then x, then y.
#include "platform/core/Types.h"

#include <glm/gtc/matrix_transform.hpp>

#include <memory>

namespace tv {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner), changedAt_(nextStamp()) {}

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) {
        localPosition_ = p;
        touch();
    }
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q) {
        localRotation_ = glm::normalize(q);
        touch();
    }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) {
        localScale_ = s;
        touch();
    }
    Vec3 localEulerAngles() const { return eulerFromQuat(localRotation_); }
    void setLocalEulerAngles(Vec3 degrees) {
        localRotation_ = quatFromEuler(degrees);
        touch();
    }

    Vec3 position() const;
    void setPosition(Vec3 world);
    Quat rotation() const;
    void setRotation(Quat world);
    Vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
    void setEulerAngles(Vec3 degrees) { setRotation(quatFromEuler(degrees)); }
    Vec3 lossyScale() const;

    glm::mat4 localMatrix() const;
    glm::mat4 localToWorld() const;
    // Kept while nothing in the chain moves: soldiers step across a team that stands still.
    glm::mat4 worldToLocal() const;
    Vec3 TransformPoint(Vec3 local) const { return Vec3(localToWorld() * glm::vec4(local, 1)); }
    Vec3 InverseTransformPoint(Vec3 world) const { return Vec3(worldToLocal() * glm::vec4(world, 1)); }
    Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
    void Translate(Vec3 delta) { setPosition(position() + delta); }
    void Rotate(Vec3 eulerDegrees) {
        localRotation_ = glm::normalize(localRotation_ * quatFromEuler(eulerDegrees));
        touch();
    }

    // Change stamps, so that a reader of world values can tell cheaply whether they may have
    // moved: every change of the local values or of the parent takes the next stamp of one
    // process-wide count. The world values can have changed since stamp S only if this
    // transform or one of its parents changed after S.
    uint64_t changedAt() const { return changedAt_; }
    uint64_t changedInChainAt() const;
    // The latest stamp handed out.
    static uint64_t stampNow() { return lastStamp_; }

    GameObject& gameObject() const { return owner_; }

    static Quat quatFromEuler(Vec3 degrees);
    static Vec3 eulerFromQuat(Quat q);  // each angle in [0, 360)

private:
    friend class GameObject;
    friend class World;
    // Objects are made, moved and stepped on one thread only (the one that steps the worlds), so
    // the count needs no atomic; every change of every transform takes one.
    static inline uint64_t lastStamp_ = 0;
    static uint64_t nextStamp() { return ++lastStamp_; }
    void touch() { changedAt_ = nextStamp(); }
    // Matrices kept for the next reader, made by the same code from the same values, so that
    // they are what working them out again would give, bit for bit.
    struct Kept {
        uint64_t localFor = 0;  // the changedAt_ the local matrix was made for; stamps start at 1
        glm::mat4 local{1};
        uint64_t inverseAt = 0;  // the latest stamp when the inverse was made
        bool hasInverse = false;
        glm::mat4 inverse{1};
    };
    // A parent's own matrix in a chain below it: many objects read the same parents.
    const glm::mat4& keptLocalMatrix() const;
    Kept& kept() const;
    GameObject& owner_;
    uint64_t changedAt_;
    mutable std::unique_ptr<Kept> kept_;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
};

}  // namespace tv
