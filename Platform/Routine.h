// Waiting routines: C++20 coroutines resumed by the platform once per frame.
//
//     Routine Piece::IsMyTurn() {
//         co_await WaitFor([this] { return Board->Turn % 2 != Color % 2; });
//         ...
//     }
//
// A routine runs at once up to its first wait when it is started, and from
// then on is resumed in the routines phase of the first frame its wait is over.
#pragma once

#if __has_include(<coroutine>) && (!defined(__clang__) || __clang_major__ >= 15 || !__has_include(<experimental/coroutine>))
#include <coroutine>
namespace duo::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}
#else
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"
#include <experimental/coroutine>
#pragma clang diagnostic pop
namespace duo::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}
#endif

#include <exception>
#include <functional>
#include <utility>

namespace duo {

enum class WaitKind { None, Until, GameSeconds, RealSeconds, Frame };

struct WaitState {
    WaitKind Kind = WaitKind::None;
    std::function<bool()> Condition;
    double Deadline = 0;
    long SuspendedFrame = 0;
};

class Routine {
public:
    struct promise_type {
        WaitState Wait;
        Routine get_return_object() { return Routine(co::coroutine_handle<promise_type>::from_promise(*this)); }
        co::suspend_always initial_suspend() noexcept { return {}; }
        co::suspend_always final_suspend() noexcept { return {}; }
        void return_void() { }
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = co::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle)
        : m_handle(handle)
    {
    }
    Routine(Routine&& other) noexcept
        : m_handle(std::exchange(other.m_handle, nullptr))
    {
    }
    Routine& operator=(Routine&& other) noexcept
    {
        if (this != &other) {
            Reset();
            m_handle = std::exchange(other.m_handle, nullptr);
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    Handle Release() { return std::exchange(m_handle, nullptr); }

private:
    void Reset()
    {
        if (m_handle)
            m_handle.destroy();
        m_handle = nullptr;
    }
    Handle m_handle;
};

// Time and frame numbers as the routines see them, from the current world's clock.
double RoutineGameTime();
double RoutineRealTime();
long RoutineFrame();

// Waits until the condition holds; goes on at once when it already does.
struct WaitFor {
    std::function<bool()> Condition;
    explicit WaitFor(std::function<bool()> condition)
        : Condition(std::move(condition))
    {
    }
    bool await_ready() const { return Condition(); }
    void await_suspend(Routine::Handle handle)
    {
        auto& wait = handle.promise().Wait;
        wait.Kind = WaitKind::Until;
        wait.Condition = std::move(Condition);
        wait.SuspendedFrame = RoutineFrame();
    }
    void await_resume() const { }
};

// Waits this many seconds of game time (scaled by the time scale).
struct WaitGameSeconds {
    double Seconds;
    explicit WaitGameSeconds(double seconds)
        : Seconds(seconds)
    {
    }
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle handle)
    {
        auto& wait = handle.promise().Wait;
        wait.Kind = WaitKind::GameSeconds;
        wait.Deadline = RoutineGameTime() + Seconds;
        wait.SuspendedFrame = RoutineFrame();
    }
    void await_resume() const { }
};

// Waits this many seconds of real time, whatever the time scale.
struct WaitRealSeconds {
    double Seconds;
    explicit WaitRealSeconds(double seconds)
        : Seconds(seconds)
    {
    }
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle handle)
    {
        auto& wait = handle.promise().Wait;
        wait.Kind = WaitKind::RealSeconds;
        wait.Deadline = RoutineRealTime() + Seconds;
        wait.SuspendedFrame = RoutineFrame();
    }
    void await_resume() const { }
};

// Waits for the next frame.
struct NextFrame {
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle handle)
    {
        auto& wait = handle.promise().Wait;
        wait.Kind = WaitKind::Frame;
        wait.SuspendedFrame = RoutineFrame();
    }
    void await_resume() const { }
};

}
