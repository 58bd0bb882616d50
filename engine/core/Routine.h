#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

class RoutineTask;
class RoutineScheduler;

// A frame-driven sequential procedure: a C++20 coroutine returning Routine. Started on a component
// (Component::StartRoutine), it runs its first step at once, inside the starting call, up to its
// first co_await. The waits:
//   co_await NextFrame{};                     one frame
//   co_await WaitForSeconds(s);               s seconds of scaled game time
//   co_await WaitUntil([&] { return x; });    until the condition holds (tested at the wait and
//   co_await WaitWhile([&] { return x; });      then once per frame)
//   co_await someKeepWaitingObject;           a CustomWait (for example a wait for an animation)
//   co_await OtherRoutine();                  runs it nested; goes on in the frame in which it ends
//   co_await component.StartRoutine(...);     waits for a started routine (a RoutineHandle)
// A routine belongs to its component and ends with it (also when its object goes inactive). An
// exception that escapes a routine is logged as an exception and ends that routine only.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle finished) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineTask* task = nullptr;
        std::coroutine_handle<> continuation;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception();

        // Frames come from a pool of their own (RoutineFrames.cpp).
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, nullptr)) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            _handle = std::exchange(other._handle, nullptr);
        }
        return *this;
    }
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(_handle); }

    // Awaiting a Routine runs it nested inside the awaiting one (same owner).
    bool await_ready() const noexcept { return !_handle || _handle.done(); }
    std::coroutine_handle<> await_suspend(Handle parent);
    void await_resume() const noexcept {}

private:
    friend class RoutineScheduler;
    explicit Routine(Handle handle) : _handle(handle) {}
    Handle Release() { return std::exchange(_handle, nullptr); }
    void Reset() {
        if (_handle) {
            _handle.destroy();
            _handle = nullptr;
        }
    }

    Handle _handle;
};

// A wait the scheduler tests once per frame. Waits live in the waiting coroutine's frame (or in
// an object the routine holds) while it is suspended, so testing them allocates nothing. The
// scheduler keeps the wait's address, so awaiting goes through a small proxy (operator co_await)
// and never copies the wait itself.
class RoutineWait {
public:
    virtual ~RoutineWait() = default;
    // True when the routine may go on. Called once per frame, in the routine phase, starting the
    // frame after the wait began.
    virtual bool Ready() = 0;

    struct Awaiter {
        RoutineWait& wait;
        bool await_ready() { return wait.ReadyAtStart(); }
        void await_suspend(Routine::Handle waiting) { wait.Begin(waiting); }
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() & { return {*this}; }
    Awaiter operator co_await() && { return {*this}; }

protected:
    // Whether the routine may go on without waiting at all.
    virtual bool ReadyAtStart() { return false; }
    // Called as the wait begins.
    virtual void OnBegin() {}

private:
    void Begin(Routine::Handle waiting);
};

// Base of the keep-waiting objects: the routine stays suspended while KeepWaiting() is true. The
// test runs when the wait begins and then once per frame.
class CustomWait : public RoutineWait {
public:
    virtual bool KeepWaiting() = 0;
    bool Ready() final { return !KeepWaiting(); }

protected:
    bool ReadyAtStart() final { return !KeepWaiting(); }
};

// One frame.
class NextFrame : public RoutineWait {
public:
    bool Ready() override { return true; }
};

// Seconds of scaled game time (a time scale of 0 holds it).
class WaitForSeconds : public RoutineWait {
public:
    explicit WaitForSeconds(double seconds) : _seconds(seconds) {}
    bool Ready() override;

protected:
    void OnBegin() override;

private:
    double _seconds;
    double _until = 0.0;
};

// Until the condition holds.
class WaitUntil : public CustomWait {
public:
    explicit WaitUntil(std::function<bool()> condition) : _condition(std::move(condition)) {}
    bool KeepWaiting() override { return !_condition(); }

private:
    std::function<bool()> _condition;
};

// While the condition holds.
class WaitWhile : public CustomWait {
public:
    explicit WaitWhile(std::function<bool()> condition) : _condition(std::move(condition)) {}
    bool KeepWaiting() override { return _condition(); }

private:
    std::function<bool()> _condition;
};

// Names a started routine. It reads as not running once the routine has ended or was stopped.
// Awaiting it waits until it ends; the waiter goes on in the same frame.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool IsRunning() const;
    std::uint64_t Id() const { return _id; }

    bool await_ready() const { return !IsRunning(); }
    void await_suspend(Routine::Handle waiting) const;
    void await_resume() const noexcept {}

private:
    friend class RoutineScheduler;
    explicit RoutineHandle(std::uint64_t id) : _id(id) {}
    std::uint64_t _id = 0;
};

}  // namespace engine
