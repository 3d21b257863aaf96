/*
 * Links coroutines into chains that share one RoutineTask, whose current and wait fields say which
 * coroutine is suspended and what it waits for. Awaiting a child moves current down to it, and
 * finishing moves it back up to the parent. Timed and conditional waits only record themselves in
 * the task and leave the coroutine suspended.
 */
#include "platform/Routine.h"

#include <exception>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace lumo {

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        // The frame held so far is destroyed first, and the source is emptied below, so each frame
        // is destroyed once.
        if (m_handle) m_handle.destroy();
        m_handle = other.m_handle;
        other.m_handle = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (m_handle) m_handle.destroy();
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    RoutineTask* task = p.task;
    // After a stop request the parent is not resumed, and a nested routine leaves done unset.
    if (p.parent && task && !task->stopRequested) {
        task->current = p.parent;
        task->wait = {};
        return p.parent;  // the awaiting routine goes on at once
    }
    if (task && !p.parent) task->done = true;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("a routine ended with an error: ") + e.what());
    } catch (...) {
        Log::Error("a routine ended with an unknown error");
    }
    // Runs before the final suspend, so an error in a child also keeps its parents from going on.
    if (task) task->stopRequested = true;
}

std::coroutine_handle<> Routine::ChildAwaiter::await_suspend(Handle parent) noexcept {
    RoutineTask* task = parent.promise().task;
    child.promise().parent = parent;
    child.promise().task = task;
    if (task) {
        task->current = child;
        task->wait = {};
    }
    return child;
}

void WaitAwaiter::await_suspend(Routine::Handle h) {
    RoutineTask* task = h.promise().task;
    if (!task) return;
    Engine& engine = Engine::Current();
    task->current = h;
    task->wait = std::move(wait);
    // Turns the duration into a deadline: 2 seconds awaited at time 10 gives until = 12.
    if (task->wait.kind == WaitKind::Seconds) task->wait.until += engine.time().time;
    if (task->wait.kind == WaitKind::SecondsRealtime) task->wait.until += engine.time().unscaledTime;
    task->waitFrame = engine.currentFrame();
}

WaitAwaiter WaitForSeconds(double seconds) { return {RoutineWait{WaitKind::Seconds, seconds, {}}}; }
WaitAwaiter WaitForSecondsRealtime(double seconds) { return {RoutineWait{WaitKind::SecondsRealtime, seconds, {}}}; }
WaitAwaiter NextFrame() { return {RoutineWait{WaitKind::NextFrame, 0, {}}}; }
WaitAwaiter WaitForEndOfFrame() { return {RoutineWait{WaitKind::EndOfFrame, 0, {}}}; }
WaitAwaiter WaitUntil(std::function<bool()> condition) {
    return {RoutineWait{WaitKind::Until, 0, std::move(condition)}};
}
WaitAwaiter WaitWhile(std::function<bool()> condition) {
    return {RoutineWait{WaitKind::While, 0, std::move(condition)}};
}

}  // namespace lumo
