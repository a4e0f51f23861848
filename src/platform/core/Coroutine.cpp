#include "platform/core/Coroutine.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace tv {

std::coroutine_handle<> Task::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    if (p.parent) {
        if (p.record) p.record->current = p.parent;
        return p.parent;
    }
    if (p.record) p.record->done = true;
    return std::noop_coroutine();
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

std::coroutine_handle<> Task::await_suspend(Handle awaiting) {
    promise_type& child = handle_.promise();
    child.record = awaiting.promise().record;
    child.parent = awaiting;
    if (child.record) child.record->current = handle_;
    return handle_;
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
