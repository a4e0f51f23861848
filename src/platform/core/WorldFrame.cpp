// The frame: fixed steps, Start, Update, scheduled steps, sequences, LateUpdate and the rest.
#include "platform/core/World.h"

#include <algorithm>

namespace tv {

bool World::canUpdate(const Behaviour* b) {
    return b && b->started_ && b->enabled_ && b->owner_->activeInHierarchy_ && !b->owner_->destroying_;
}

// Behaviours added during the pass wait for the next one.
void World::runBehaviours(void (Behaviour::*reaction)(), uint8_t bit) {
    const size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
        // A set bit means this behaviour has no use for the reaction. The test comes first so that
        // such slots cost no visit to the behaviour.
        if (unusedReactions_[i] & bit) continue;
        Behaviour* b = behaviours_[i];
        if (canUpdate(b)) (b->*reaction)();
    }
}

// Repeats until no Start has queued another behaviour. One that is inactive now drops out of the
// queue; enableBehaviour queues it again later because started_ is still false.
void World::runStarts() {
    while (!startQueue_.empty()) {
        std::vector<Ref<Behaviour>> queue = std::move(startQueue_);
        startQueue_.clear();
        for (auto& r : queue) {
            Behaviour* b = r.get();
            if (!b || b->started_ || !b->isActiveAndEnabled()) continue;
            // Set before the call, so that disabling and enabling the behaviour inside Start
            // doesn't queue a second Start.
            b->started_ = true;
            b->Start();
        }
    }
}

void World::runFixedSteps() {
    // With a step of 0.02, fixedTime 0.10 and time 0.15, two steps run and fixedTime ends at 0.14;
    // the remainder waits for a later frame.
    const float dt = clock_.fixedDeltaTime;
    // Catch fixed time up with game time; the epsilon keeps 0.02 + 0.02 from missing 0.04.
    while (clock_.fixedTime + dt <= clock_.time + 1e-7) {
        clock_.inFixedStep = true;
        runStarts();
        runBehaviours(&Behaviour::FixedUpdate, Behaviour::kFixedUpdateBit);
        for (const auto& s : systems_) s->fixedStep(*this, dt);
        clock_.fixedTime += dt;
        clock_.inFixedStep = false;
    }
}

void World::step(float realDelta) {
    Clock& c = clock_;
    ++c.frameCount;
    c.unscaledDeltaTime = realDelta;
    c.unscaledTime += realDelta;
    // The cap applies before the scale: a real delta of 0.5 with a maximum of 0.1 and a scale of 2
    // gives 0.2, while unscaledTime still moves by 0.5.
    c.deltaTime = std::min(realDelta, c.maximumDeltaTime) * c.timeScale;
    c.time += c.deltaTime;

    runFixedSteps();
    for (const auto& s : systems_) s->beforeUpdate(*this);
    runStarts();
    runBehaviours(&Behaviour::Update, Behaviour::kUpdateBit);
    runInvokes();
    runSequences(false);
    runBehaviours(&Behaviour::LateUpdate, Behaviour::kLateUpdateBit);
    flushDestroyed();
    // After the flush and before drawing, so a new scene is drawn in this same frame. Behaviours
    // enabled by the load get their Start in the next step.
    changeScene();
    for (const auto& s : systems_) s->draw(*this);
    runSequences(true);
    for (const auto& s : systems_) s->endFrame(*this);
}

}  // namespace tv
