#pragma once
// Timed sequences as C++20 coroutines. A sequence is a member returning Task, started with
// StartCoroutine; inside it waits with co_await on one of the waits below, or on another Task.
//
//   Task HealthBarScript::FadeOut() {
//       co_await WaitSeconds(0.5f);            // game time
//       while (alpha > 0) { alpha -= Time::deltaTime(); co_await NextFrame(); }
//   }
#if __has_include(<coroutine>)
#include <coroutine>
#else
// The browser build's libc++ (emscripten 3.1) has the coroutine types only under their old name.
#include <experimental/coroutine>
#endif
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace tv {

#if __has_include(<coroutine>)
namespace coro = std;
#else
namespace coro = std::experimental;
#endif

struct SequenceRecord;

enum class WaitKind { None, Seconds, RealSeconds, Frame, EndOfFrame, While };

struct WaitState {
    WaitKind kind = WaitKind::None;
    double until = 0;                 // game or real time, for the second waits
    uint64_t frame = 0;               // the frame in which a frame wait was made
    std::function<bool()> condition;  // keep waiting while this holds
};

class Task {
public:
    struct promise_type {
        SequenceRecord* record = nullptr;
        coro::coroutine_handle<> parent;

        Task get_return_object() { return Task(coro::coroutine_handle<promise_type>::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            void await_suspend(coro::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : handle_(h) {}
    Task(Task&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    ~Task() {
        if (handle_) handle_.destroy();
    }

    Handle release() { return std::exchange(handle_, {}); }
    bool valid() const { return bool(handle_); }

    // Awaiting a Task runs it as a nested sequence of the same owner.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    bool await_suspend(Handle awaiting);
    void await_resume() const noexcept {}

private:
    Handle handle_;
};

struct WaitAwaiter {
    WaitState state;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h);
    void await_resume() const noexcept {}
};

// Waits `seconds` of game time (frozen while paused).
WaitAwaiter WaitSeconds(float seconds);
// Waits `seconds` of real time, unaffected by the time scale.
WaitAwaiter WaitSecondsRealtime(float seconds);
// Resumes in the next frame's sequence phase.
WaitAwaiter NextFrame();
// Resumes after the current frame has been drawn.
WaitAwaiter EndOfFrame();
// Resumes in the first frame in which `condition` no longer holds.
WaitAwaiter WaitWhile(std::function<bool()> condition);
WaitAwaiter WaitUntil(std::function<bool()> condition);

}  // namespace tv
