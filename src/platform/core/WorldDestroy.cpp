// Destroying objects and components: at once, at the end of the frame, or after a delay.
#include "platform/core/World.h"

#include <algorithm>

namespace tv {
namespace {

// Lists a parent before its children, with `go` itself first. destroyNow walks the result in this
// order, so OnDestroy reaches a parent before anything below it.
void collectSubtree(GameObject& go, std::vector<GameObject*>& out) {
    out.push_back(&go);
    for (GameObject* c : go.children()) collectSubtree(*c, out);
}

}  // namespace

// Without a delay the object is only marked and queued here; flushDestroyed does the real work.
// Null, an object of another world and one already marked are ignored, so repeated calls queue it
// once.
void World::Destroy(GameObject* go, float delay) {
    if (!go || go->world_ != this || go->destroying_) return;
    if (delay > 0) {
        // A delayed object isn't marked, so it keeps updating and can be found until its time.
        // Called at time 10 with a delay of 2.5, it is stored with due 12.5 and goes in the first
        // flush at or after that.
        delayedDestroys_.push_back({Ref<GameObject>(go), clock_.time + delay});
        return;
    }
    std::vector<GameObject*> tree;
    collectSubtree(*go, tree);
    // The whole subtree is marked at once: from here canUpdate and the lookups pass over it,
    // though the memory lives on until the flush.
    for (GameObject* g : tree) g->destroying_ = true;
    go->markChanged();
    destroyQueue_.emplace_back(go);
}

void World::Destroy(Component* c) {
    if (!c || c->gameObject().world_ != this) return;
    componentQueue_.emplace_back(c);
    if (auto* b = dynamic_cast<Behaviour*>(c)) b->setEnabled(false);
}

void World::destroyComponentNow(Component& c) {
    GameObject& go = c.gameObject();
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        tearDown(*b);
        // The slot is cleared, not erased. Erasing would shift later behaviours away from their
        // slot_ and upset a runBehaviours loop in progress; flushDestroyed closes the gaps.
        if (b->slot_ < behaviours_.size()) behaviours_[b->slot_] = nullptr;
        anyDestroyed_ = true;
    }
    auto it = std::find_if(go.components_.begin(), go.components_.end(),
                           [&c](const std::unique_ptr<Component>& p) { return p.get() == &c; });
    if (it != go.components_.end()) go.components_.erase(it);
    go.markChanged();
}

void World::DontDestroyOnLoad(GameObject& go) {
    go.root()->persistent_ = true;
}

// Runs the teardown reactions while the tree is still linked, then detaches it and marks it dead.
// The objects stay in objects_ until flushDestroyed frees them. The dead_ test makes a second call
// harmless, for instance when a child was queued before its parent.
void World::destroyNow(GameObject& go) {
    if (go.dead_) return;
    std::vector<GameObject*> tree;
    collectSubtree(go, tree);
    for (GameObject* g : tree) g->destroying_ = true;
    go.markChanged();
    for (GameObject* g : tree) {
        // By index, with the size read again each turn, because OnDestroy can run code that adds
        // components and so moves the vector's storage.
        for (size_t i = 0; i < g->components_.size(); ++i) {
            if (auto* b = dynamic_cast<Behaviour*>(g->components_[i].get())) tearDown(*b);
        }
        for (const auto& s : systems_) s->objectDestroyed(*g);
    }
    // Only the top object leaves its parent. Links inside the tree can stay, since all of it is
    // freed together.
    if (go.parent_) {
        auto& siblings = go.parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &go), siblings.end());
        go.parent_ = nullptr;
        go.transform_.touch();
    }
    for (GameObject* g : tree) {
        const std::string tag = g->tag_;
        // dead_ must be set before tagChanged, which then takes the object out of the tag index
        // and doesn't put it back.
        g->dead_ = true;
        tagChanged(*g, tag);
        for (const auto& c : g->components_) {
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->slot_ < behaviours_.size()) {
                behaviours_[b->slot_] = nullptr;
            }
        }
    }
    anyDestroyed_ = true;
}

void World::flushDestroyed() {
    if (!delayedDestroys_.empty()) {
        const double now = clock_.time;
        std::vector<DelayedDestroy> due;
        // Entries still waiting move to the front in their old order. With now = 5 and due times
        // 4, 7, 5, the 7 stays and 4 and 5 are handed to Destroy, which puts them in destroyQueue_
        // for the loop below.
        auto split = std::stable_partition(delayedDestroys_.begin(), delayedDestroys_.end(),
                                           [now](const DelayedDestroy& d) { return d.due > now; });
        due.assign(split, delayedDestroys_.end());
        delayedDestroys_.erase(split, delayedDestroys_.end());
        for (auto& d : due) Destroy(d.target.get());
    }
    // OnDestroy may queue more, so each batch is moved out before it is walked, and the loop
    // repeats until nothing new arrives. A component queued during the object loop below waits for
    // the next flush.
    while (!componentQueue_.empty()) {
        std::vector<Ref<Component>> queue = std::move(componentQueue_);
        componentQueue_.clear();
        for (auto& r : queue) {
            if (Component* c = r.get(); c && !c->gameObject().dead_) destroyComponentNow(*c);
        }
    }
    while (!destroyQueue_.empty()) {
        std::vector<Ref<GameObject>> queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& r : queue) {
            if (GameObject* g = r.get()) destroyNow(*g);
        }
    }
    if (!anyDestroyed_) return;
    anyDestroyed_ = false;
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& g) { return g->dead_; });
    size_t kept = 0;
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        if (!behaviours_[i]) continue;
        // behaviours_ and unusedReactions_ share their indexes and must be packed together. [A,
        // null, C] becomes [A, C], and C's slot_ goes from 2 to 1.
        behaviours_[kept] = behaviours_[i];
        unusedReactions_[kept] = unusedReactions_[i];
        behaviours_[kept]->slot_ = uint32_t(kept);
        ++kept;
    }
    behaviours_.resize(kept);
    unusedReactions_.resize(kept);
}

}  // namespace tv
