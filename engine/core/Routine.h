#pragma once
// Routines: C++20 coroutines resumed by the Application's RoutineRunner, for work spread over
// frames. A function returning Routine may co_await the waits below. Start one with
// Component::StartRoutine or RoutineRunner::Start; it runs at once up to its first wait.
//
// When each wait resumes (frame N is the frame the wait began in):
// - NextFrame():                 stage 4 of frame N+1.
// - WaitForSeconds(s):           stage 4 of the first frame after N whose ScaledTime() has moved
//                                s seconds past its value at the wait; never at time scale 0.
// - WaitForSecondsRealtime(s):   same on Realtime(); time scale has no effect.
// - WaitUntil(f) / WaitWhile(f): f is tested in stage 4 from frame N+1 on; resumes when it is
//                                true / false.
// - WaitForEndOfFrame():         stage 8 of frame N (of N+1 when awaited during stage 8).
// - co_await Routine:            the child starts at once and runs to its own first wait; the
//                                parent resumes in stage 4 of the frame after the child ended
//                                (a nested routine costs one frame, even if it never waits).
// An exception escaping a routine is logged and ends that routine (and its parents); the frame
// goes on. Routines never run on any thread but the main one.
// Write routines as functions or member functions (or capture-less lambdas): a capturing lambda's
// captures live in the lambda object, which is usually gone by the time the routine resumes.

#include "engine/core/BlockPool.h"

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

class RoutineRunner;

enum class RoutineWait { None, NextFrame, ScaledSeconds, RealSeconds, Until, While, EndOfFrame, Child };

class Routine {
public:
    struct promise_type {
        // Frames come from the block pool: a routine started each ad reload allocates nothing.
        static void* operator new(std::size_t size) { return blocks::Take(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { blocks::Give(frame, size); }

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        // What the routine waits for; the runner arms it (deadline, frame) after each resume.
        RoutineWait wait = RoutineWait::None;
        double seconds = 0.0;
        std::function<bool()> condition;
        bool armed = false;
        uint64_t armedFrame = 0;
        double deadline = 0.0;
        std::coroutine_handle<promise_type> child;
        std::exception_ptr error;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _handle(h) {}
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(_handle); }
    bool Done() const { return !_handle || _handle.done(); }
    Handle GetHandle() const { return _handle; }
    Handle Release() { return std::exchange(_handle, {}); }

    friend struct RoutineChildAwaiter;

private:
    void Reset() {
        if (_handle) _handle.destroy();
        _handle = {};
    }
    Handle _handle;
};

// co_await a child routine (see the rules above).
struct RoutineChildAwaiter {
    Routine child;
    bool await_ready() const noexcept { return !child.Valid(); }
    std::coroutine_handle<> await_suspend(Routine::Handle parent) noexcept {
        parent.promise().wait = RoutineWait::Child;
        parent.promise().armed = false;
        parent.promise().child = child._handle;
        return child._handle;
    }
    void await_resume() const noexcept {}
};
inline RoutineChildAwaiter operator co_await(Routine&& r) noexcept {
    return RoutineChildAwaiter{std::move(r)};
}

// The awaitables. Each records its wait in the routine's promise; the runner does the rest.
struct RoutineAwaitBase {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};

struct NextFrame : RoutineAwaitBase {
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = RoutineWait::NextFrame;
        h.promise().armed = false;
    }
};

struct WaitForSeconds : RoutineAwaitBase {
    explicit WaitForSeconds(double s) : seconds(s) {}
    double seconds;
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = RoutineWait::ScaledSeconds;
        h.promise().seconds = seconds;
        h.promise().armed = false;
    }
};

struct WaitForSecondsRealtime : RoutineAwaitBase {
    explicit WaitForSecondsRealtime(double s) : seconds(s) {}
    double seconds;
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = RoutineWait::RealSeconds;
        h.promise().seconds = seconds;
        h.promise().armed = false;
    }
};

struct WaitUntil : RoutineAwaitBase {
    explicit WaitUntil(std::function<bool()> f) : condition(std::move(f)) {}
    std::function<bool()> condition;
    void await_suspend(Routine::Handle h) noexcept {
        h.promise().wait = RoutineWait::Until;
        h.promise().condition = std::move(condition);
        h.promise().armed = false;
    }
};

struct WaitWhile : RoutineAwaitBase {
    explicit WaitWhile(std::function<bool()> f) : condition(std::move(f)) {}
    std::function<bool()> condition;
    void await_suspend(Routine::Handle h) noexcept {
        h.promise().wait = RoutineWait::While;
        h.promise().condition = std::move(condition);
        h.promise().armed = false;
    }
};

struct WaitForEndOfFrame : RoutineAwaitBase {
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = RoutineWait::EndOfFrame;
        h.promise().armed = false;
    }
};

}  // namespace engine
