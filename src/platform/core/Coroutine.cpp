#include "platform/core/Coroutine.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace tv {

// Control passes between a sequence and the sequence it awaits by a trampoline, not by symmetric
// transfer: an await_suspend that returned the next handle would need the compiler's guaranteed
// tail call, which WebAssembly has only with its tail-call extension (Chrome 112, Firefox 121,
// Safari 18.2). Requiring it would shut out every phone on iOS 17 or older. Instead the handle to
// run next goes into the record with `handoff` set, the coroutine suspends, and World::resume runs
// it in a loop: the same order of steps on every platform, at no depth of stack.
void Task::promise_type::FinalAwaiter::await_suspend(coro::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    if (p.parent) {
        if (p.record) {
            p.record->current = p.parent;
            p.record->handoff = true;
        }
        return;
    }
    if (p.record) p.record->done = true;
}

void Task::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        log::error("core", "a sequence stopped on an error: {}", e.what());
    } catch (...) {
        log::error("core", "a sequence stopped on an unknown error");
    }
    if (record) record->stopped = true;
}

bool Task::await_suspend(Handle awaiting) {
    promise_type& child = handle_.promise();
    child.record = awaiting.promise().record;
    child.parent = awaiting;
    if (!child.record) {
        // No World drives this one: run the child in place; carry on if it finished.
        handle_.resume();
        return !handle_.done();
    }
    child.record->current = handle_;
    child.record->handoff = true;
    return true;
}

void WaitAwaiter::await_suspend(Task::Handle h) {
    SequenceRecord* r = h.promise().record;
    if (!r) return;
    r->wait = std::move(state);
    r->wait.frame = World::current().clock().frameCount;
    r->current = h;
}

WaitAwaiter WaitSeconds(float seconds) {
    WaitAwaiter a;
    a.state.kind = WaitKind::Seconds;
    a.state.until = World::current().clock().time + seconds;
    return a;
}

WaitAwaiter WaitSecondsRealtime(float seconds) {
    WaitAwaiter a;
    a.state.kind = WaitKind::RealSeconds;
    a.state.until = World::current().clock().unscaledTime + seconds;
    return a;
}

WaitAwaiter NextFrame() {
    WaitAwaiter a;
    a.state.kind = WaitKind::Frame;
    return a;
}

WaitAwaiter EndOfFrame() {
    WaitAwaiter a;
    a.state.kind = WaitKind::EndOfFrame;
    return a;
}

WaitAwaiter WaitWhile(std::function<bool()> condition) {
    WaitAwaiter a;
    a.state.kind = WaitKind::While;
    a.state.condition = std::move(condition);
    return a;
}

WaitAwaiter WaitUntil(std::function<bool()> condition) {
    return WaitWhile([c = std::move(condition)] { return !c(); });
}

}  // namespace tv
