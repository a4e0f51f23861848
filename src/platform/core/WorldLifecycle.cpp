// The lifecycle reactions of behaviours: Awake, OnEnable, OnDisable and OnDestroy.
#include "platform/core/World.h"

namespace tv {

// Marks objects as woken even when they are inactive. activeChanged relies on that mark to run the
// Awake skipped here once the object is activated.
void World::wake(GameObject& go) {
    go.woken_ = true;
    if (go.activeInHierarchy_ && !go.destroying_) {
        for (size_t i = 0; i < go.components_.size(); ++i) {
            auto* b = dynamic_cast<Behaviour*>(go.components_[i].get());
            if (b && !b->awoken_) wakeUp(*b, WakeFrom::Creation);
        }
    }
    // A copy, because Awake in one child may add, move or detach children of `go`.
    const std::vector<GameObject*> kids = go.children_;
    for (GameObject* c : kids) wake(*c);
}

void World::wakeUp(Behaviour& b, WakeFrom from) {
    if (!b.awoken_) {
        // Set before the call, so Awake runs once even if it leads back here.
        b.awoken_ = true;
        b.Awake();
    }
    // An activation enables every enabled behaviour even when an earlier Awake of the same
    // activation destroyed the object (its OnDisable follows at the flush).
    const GameObject& go = *b.owner_;
    if (b.enabled_ && go.activeInHierarchy_ && (from == WakeFrom::Activation || !go.destroying_))
        enableBehaviour(b);
}

// Sequences and invokes stop first so that none outlives the behaviour. OnDisable comes before
// OnDestroy, and a behaviour that never had Awake gets no OnDestroy.
void World::tearDown(Behaviour& b) {
    stopSequences(b);
    cancelInvokes(b, {}, true);
    disableBehaviour(b);
    if (b.awoken_) b.OnDestroy();
}

void World::registerBehaviour(Behaviour& b) {
    // The slot is the index into both vectors, so they must grow together.
    b.slot_ = uint32_t(behaviours_.size());
    behaviours_.push_back(&b);
    unusedReactions_.push_back(0);
}

void World::enableBehaviour(Behaviour& b) {
    if (b.enabledCalled_) return;
    // enabledCalled_ keeps OnEnable and OnDisable strictly in pairs, whatever mix of enabling,
    // activation and teardown leads here.
    b.enabledCalled_ = true;
    b.OnEnable();
    if (!b.started_) startQueue_.emplace_back(&b);
}

void World::disableBehaviour(Behaviour& b) {
    if (!b.enabledCalled_) return;
    b.enabledCalled_ = false;
    b.OnDisable();
}

void World::activeChanged(GameObject& go, bool nowActive) {
    for (size_t i = 0; i < go.components_.size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(go.components_[i].get());
        if (!b) continue;
        if (nowActive) {
            if (go.woken_) wakeUp(*b, WakeFrom::Activation);
        } else {
            // Deactivating ends sequences for good, but leaves pending invokes in place; only
            // tearDown cancels those from this file.
            stopSequences(*b);
            disableBehaviour(*b);
        }
    }
    for (const auto& s : systems_) s->activeChanged(go);
}

}  // namespace tv
