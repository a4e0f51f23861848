// Scheduled named steps (Invoke, InvokeRepeating) on game time.
#include "platform/core/World.h"

#include <algorithm>

namespace tv {

void World::addInvoke(Behaviour& b, std::string_view op, float delay, float rate) {
    if (!b.typeInfo().findOp(op)) {
        reportUnknownOperation("Invoke", op, "on " + b.typeInfo().name);
        return;
    }
    invokes_.push_back(
        {Ref<Behaviour>(&b), std::string(op), clock_.time + std::max(0.0f, delay), rate, invokeOrder_++});
}

// By handle: every behaviour torn down comes here, and looking up each entry's object costs
// more than comparing ids (an entry of another object, or of a gone one, never has b's id).
void World::cancelInvokes(const Behaviour& b, std::string_view op, bool all) {
    const HandleId id = b.handleId();
    for (auto& e : invokes_) {
        if (e.target.id() == id && (all || e.op == op)) e.target.reset();
    }
}

bool World::isInvoking(const Behaviour& b, std::string_view op, bool any) const {
    for (const auto& e : invokes_) {
        if (e.target.get() == &b && (any || e.op == op)) return true;
    }
    return false;
}

void World::runInvokes() {
    const double now = clock_.time;
    std::vector<size_t> due;
    for (size_t i = 0; i < invokes_.size(); ++i) {
        if (invokes_[i].target && invokes_[i].due <= now) due.push_back(i);
    }
    std::sort(due.begin(), due.end(), [this](size_t a, size_t b) {
        const auto &x = invokes_[a], &y = invokes_[b];
        return x.due != y.due ? x.due < y.due : x.order < y.order;
    });
    for (size_t i : due) {
        Behaviour* b = invokes_[i].target.get();
        if (!b) continue;  // cancelled by an earlier step this frame
        const std::string op = invokes_[i].op;
        if (invokes_[i].rate > 0) {
            invokes_[i].due += invokes_[i].rate;
            if (invokes_[i].due <= now) invokes_[i].due = now + invokes_[i].rate;  // no bursts after a stall
        } else if (invokes_[i].rate == 0) {
            invokes_[i].due = now + 1e-6;  // a zero rate repeats once a frame
        } else {
            invokes_[i].target.reset();
        }
        if (b->gameObject().destroying_) continue;
        if (const OpInfo* info = b->typeInfo().findOp(op)) info->call(*b, {});
    }
    std::erase_if(invokes_, [](const InvokeEntry& e) { return !e.target; });
}

}  // namespace tv
