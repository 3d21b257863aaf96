#pragma once
// Resumable routines on C++20 coroutines. A routine is a function returning
// Routine that co_awaits waits:
//
//   Routine LumoStageManager::OnNextBlockState() {
//       co_await WaitForSeconds(LumoConfig::NOTIFICATION_DELAY);
//       while (m_springPosition->enabled()) co_await NextFrame();
//       ...
//   }
//   StartRoutine(OnNextBlockState());
//
// StartRoutine runs the first step at once, inside the call; later steps run
// in the engine's routine phase (after Update) or, for WaitForEndOfFrame, at
// the end of the frame. A routine may co_await another Routine, which then
// runs as part of it. Routines belong to a component: they stop when it is
// destroyed or its object is deactivated, or through StopRoutine /
// StopAllRoutines.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

namespace lumo {

class Component;
struct RoutineTask;

class Routine {
public:
    struct promise_type {
        RoutineTask* task = nullptr;
        std::coroutine_handle<promise_type> parent;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_handle(h) {}
    Routine(Routine&& other) noexcept : m_handle(other.m_handle) { other.m_handle = nullptr; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // co_await on a routine runs it as a part of the awaiting one.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() const noexcept { return {m_handle}; }

    Handle release() {
        Handle h = m_handle;
        m_handle = nullptr;
        return h;
    }

private:
    Handle m_handle;
};

// What the innermost frame of a running routine waits for.
enum class WaitKind { None, NextFrame, Seconds, SecondsRealtime, Until, While, EndOfFrame };

struct RoutineWait {
    WaitKind kind = WaitKind::None;
    double until = 0;                  // Seconds, SecondsRealtime: the time to resume at
    std::function<bool()> condition;   // Until, While
};

// One started routine: the chain of frames from its root to the innermost one.
struct RoutineTask {
    std::uint64_t id = 0;
    Component* owner = nullptr;
    Routine::Handle root;
    Routine::Handle current;
    RoutineWait wait;
    std::uint64_t waitFrame = 0;  // frame in which the wait began
    bool running = false;
    bool done = false;
    bool stopRequested = false;
};

// A started routine, for StopRoutine. Empty when the routine already ended
// during its first step.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

// ---- waits -----------------------------------------------------------------

struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

// Resumes on the first frame, after this one, at which this much scaled time
// has passed.
WaitAwaiter WaitForSeconds(double seconds);
// The same in real (unscaled) time.
WaitAwaiter WaitForSecondsRealtime(double seconds);
// Resumes in the routine phase of the next frame.
WaitAwaiter NextFrame();
// Resumes at the end of this frame (after LateUpdate and drawing).
WaitAwaiter WaitForEndOfFrame();
// Checked once per frame from the next frame on; resumes when it holds.
WaitAwaiter WaitUntil(std::function<bool()> condition);
// Checked once per frame from the next frame on; resumes when it no longer holds.
WaitAwaiter WaitWhile(std::function<bool()> condition);

}  // namespace lumo
