// Timed sequences: starting, resuming at their waits, and stopping them.
#include "platform/core/World.h"

#include <algorithm>

namespace tv {

// The sequence runs at once up to its first wait, before the caller gets the id, so the id may
// belong to one that has already finished. An empty task gives 0.
uint64_t World::startSequence(Behaviour& b, Task task) {
    Task::Handle h = task.release();
    if (!h) return 0;
    auto rec = std::make_unique<SequenceRecord>();
    rec->id = nextSequence_++;
    rec->owner = &b;
    rec->root = h;
    rec->current = h;
    // The promise keeps a bare pointer to the record. Records are held by unique_ptr so that this
    // address survives growth of sequences_, including growth during the resume below.
    h.promise().record = rec.get();
    SequenceRecord* r = rec.get();
    sequences_.push_back(std::move(rec));
    resume(*r);
    return r->id;
}

// Frees the coroutine frames; the record goes at the end of the next pass.
void World::release(SequenceRecord& r) {
    if (r.root) r.root.destroy();
    r.root = {};
    r.done = true;
}

// A running sequence is released when it next suspends (resume sees `stopped`).
void World::halt(SequenceRecord& r) {
    r.stopped = true;
    // A coroutine may stop itself, and destroying a frame that is still executing is undefined, so
    // a running one only gets the flag.
    if (!r.running && r.root) release(r);
}

void World::resume(SequenceRecord& r) {
    r.running = true;
    // Cleared so that an old wait can't be mistaken for a new one. If the coroutine sets none,
    // None makes it ready in a later frame.
    r.wait.kind = WaitKind::None;
    r.current.resume();
    // A sequence that starts or finishes a nested one hands over here (see Coroutine.cpp).
    while (r.handoff) {
        // Cleared before resuming, because the resumed coroutine may ask for another handover. The
        // loop handles them in turn instead of nesting one resume in another.
        r.handoff = false;
        r.current.resume();
    }
    r.running = false;
    if ((r.done || r.stopped) && r.root) release(r);
}

void World::stopSequence(uint64_t id) {
    for (auto& r : sequences_) {
        if (r->id != id || r->done) continue;
        halt(*r);
    }
}

void World::stopSequences(const Behaviour& b) {
    for (auto& r : sequences_) {
        if (r->done || r->owner.get() != &b) continue;
        halt(*r);
    }
}

size_t World::sequenceCount() const {
    return size_t(
        std::count_if(sequences_.begin(), sequences_.end(), [](const auto& r) { return !r->done; }));
}

// step calls this twice a frame: after the invokes for ordinary waits, and after drawing for
// EndOfFrame waits.
void World::runSequences(bool endOfFrame) {
    const uint64_t frame = clock_.frameCount;
    // Sequences started during the pass lie beyond n and have already run their first part, so
    // they wait for the next pass.
    const size_t n = sequences_.size();
    for (size_t i = 0; i < n; ++i) {
        // Refers to the record, not to the vector's slot, so it stays valid when resume starts
        // other sequences and sequences_ grows.
        SequenceRecord& r = *sequences_[i];
        if (r.done || r.running) continue;
        Behaviour* owner = r.owner.get();
        if (!owner || owner->gameObject().destroying_) {
            release(r);
            continue;
        }
        bool ready = false;
        const WaitState& w = r.wait;
        if (endOfFrame) {
            ready = w.kind == WaitKind::EndOfFrame;
        } else if (w.frame < frame) {
            switch (w.kind) {
                case WaitKind::Seconds:
                    ready = clock_.time >= w.until;
                    break;
                case WaitKind::RealSeconds:
                    ready = clock_.unscaledTime >= w.until;
                    break;
                case WaitKind::Frame:
                    ready = true;
                    break;
                case WaitKind::While:
                    // Waits as long as the condition holds; a missing condition counts as
                    // fulfilled.
                    ready = !w.condition || !w.condition();
                    break;
                case WaitKind::None:
                    ready = true;
                    break;
                case WaitKind::EndOfFrame:
                    break;
            }
        }
        if (ready) resume(r);
    }
    // Finished records are erased only after the loop, since erasing earlier would shift the
    // indexes. One still running is kept because resume uses it after the coroutine returns.
    std::erase_if(sequences_,
                  [](const std::unique_ptr<SequenceRecord>& r) { return r->done && !r->running; });
}

}  // namespace tv
