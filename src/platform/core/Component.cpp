/*
 * Connects components to their owner and world, and lets behaviours schedule work by operation
 * name. Timed calls and sequences are held by the world; the methods here check the request and
 * pass it on. Prefab assets have no world, so the scheduling methods test isAsset before they ask
 * for one.
 */
#include "platform/core/Component.h"

#include "platform/core/Assert.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace tv {

const TypeInfo& Component::staticType() {
    static const TypeInfo& info = registerType<Component>("Component", nullptr);
    return info;
}
// Forces the registration during static initialisation, without waiting for the first caller.
[[maybe_unused]] static const TypeInfo& componentRegistered = Component::staticType();

Transform& Component::transform() const {
    return owner_->transform();
}
World& Component::world() const {
    // Prefab assets belong to no world: code that reaches one from an asset's component is wrong.
    World* w = owner_->world();
    TV_ASSERT(w, "'{}' is not in a world", owner_->name());
    // With assertions compiled out, a component without a world falls back to the current one.
    return w ? *w : World::current();
}
const std::string& Component::name() const {
    return owner_->name();
}
const std::string& Component::tag() const {
    return owner_->tag();
}

TV_REFLECT(Behaviour) {}

namespace {

// Named steps and sequences run operations of the behaviour's own type.
bool hasOwnOperation(const Behaviour& b, std::string_view call, std::string_view op) {
    // Looks the name up in the behaviour's type; an unknown one is reported with the calling
    // method's name and the request is dropped.
    if (b.typeInfo().findOp(op)) return true;
    reportUnknownOperation(call, op, "on " + b.typeInfo().name);
    return false;
}

}  // namespace

void Behaviour::reactionUnused(uint8_t bit) {
    World* w = owner_ ? owner_->world() : nullptr;
    // The slot is checked to still hold this behaviour, so a stale index cannot mark another
    // behaviour's reaction as unused.
    if (w && slot_ < w->behaviours_.size() && w->behaviours_[slot_] == this)
        w->unusedReactions_[slot_] |= bit;
}

bool Behaviour::isActiveAndEnabled() const {
    const GameObject& go = gameObject();
    return enabled_ && go.activeInHierarchy() && !go.destroying() && !go.isAsset();
}

void Behaviour::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    GameObject& go = gameObject();
    go.markChanged();
    // The new flag is already stored; the world is told only for an awoken behaviour on an active
    // object that is not being destroyed.
    if (go.isAsset() || !awoken_ || !go.activeInHierarchy() || go.destroying()) return;
    if (on) {
        go.world()->enableBehaviour(*this);
    } else {
        go.world()->disableBehaviour(*this);
    }
}

void Behaviour::Invoke(std::string_view op, float delay) {
    if (!hasOwnOperation(*this, "Invoke", op) || gameObject().isAsset()) return;
    // The -1 stands where InvokeRepeating passes its rate, making this a single call.
    world().addInvoke(*this, op, delay, -1);
}

void Behaviour::InvokeRepeating(std::string_view op, float delay, float rate) {
    if (!hasOwnOperation(*this, "InvokeRepeating", op) || gameObject().isAsset()) return;
    world().addInvoke(*this, op, delay, rate);
}

void Behaviour::CancelInvoke() {
    // An empty name with true covers all of this behaviour's pending calls; the overload below
    // passes one name with false.
    if (!gameObject().isAsset()) world().cancelInvokes(*this, {}, true);
}

void Behaviour::CancelInvoke(std::string_view op) {
    if (hasOwnOperation(*this, "CancelInvoke", op) && !gameObject().isAsset())
        world().cancelInvokes(*this, op, false);
}

bool Behaviour::IsInvoking() const {
    return !gameObject().isAsset() && world().isInvoking(*this, {}, true);
}

bool Behaviour::IsInvoking(std::string_view op) const {
    return hasOwnOperation(*this, "IsInvoking", op) && !gameObject().isAsset() &&
           world().isInvoking(*this, op, false);
}

uint64_t Behaviour::StartCoroutine(Task task) {
    GameObject& go = gameObject();
    // An inactive, dying or asset object starts nothing and gets 0 as the id.
    if (go.isAsset() || !go.activeInHierarchy() || go.destroying()) {
        log::warn("core", "sequence not started: '{}' is inactive", go.name());
        return 0;
    }
    return world().startSequence(*this, std::move(task));
}

bool Behaviour::StartCoroutine(std::string_view op) {
    if (!hasOwnOperation(*this, "StartCoroutine", op)) return false;
    // The lookup cannot return null here, as the check above found the same name. The operation
    // runs immediately, without arguments.
    typeInfo().findOp(op)->call(*this, {});
    return true;
}

void Behaviour::StopCoroutine(uint64_t id) {
    if (!gameObject().isAsset()) world().stopSequence(id);
}

void Behaviour::StopAllCoroutines() {
    if (!gameObject().isAsset()) world().stopSequences(*this);
}

}  // namespace tv
