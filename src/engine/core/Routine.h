#pragma once
// Timed behaviour written top to bottom: routines are C++20 coroutines that wait for the
// next frame, the end of the frame, a number of seconds, a condition, or another routine.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>

namespace talom::engine {

class Component;
struct RoutineState;

// A routine: a coroutine returned by a member function and started with
// Component::StartCoroutine, or awaited from another routine (`co_await Child();`).
class Routine {
  public:
    struct promise_type;
    using handle_type = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(handle_type h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineState* state = nullptr;        // the started routine this frame belongs to
        std::coroutine_handle<> continuation; // the routine awaiting this one, if any
        std::exception_ptr error;
        Routine get_return_object() { return Routine(handle_type::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };

    Routine() = default;
    explicit Routine(handle_type h) : handle(h) {}
    Routine(Routine&& o) noexcept : handle(o.handle) { o.handle = nullptr; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(handle); }

    // Awaiting a routine runs it at once, inside the awaiting routine, until it finishes.
    bool await_ready() const noexcept { return !handle || handle.done(); }
    template <class P> std::coroutine_handle<> await_suspend(std::coroutine_handle<P> awaiting) noexcept {
        return Chain(awaiting.promise().state, awaiting);
    }
    void await_resume() const;

  private:
    friend class RoutineScheduler;
    std::coroutine_handle<> Chain(RoutineState* state, std::coroutine_handle<> awaiting) noexcept;
    handle_type handle;
};

// What a started routine waits for.
enum class RoutineWait { None, NextFrame, EndOfFrame, Seconds, Until };

// The scheduler's record of one started routine.
struct RoutineState {
    Routine root;
    std::coroutine_handle<> leaf; // the innermost frame to resume
    const Component* owner = nullptr;
    std::weak_ptr<void> ownerLife;
    RoutineWait wait = RoutineWait::None;
    long waitFrame = 0;          // frame in which the wait began
    double resumeAt = 0;         // for Seconds
    std::function<bool()> until; // for Until
    bool running = false;
    bool stopped = false;
    bool finished = false;
};

// Stops a routine with StopCoroutine; empty once it has finished.
class RoutineHandle {
  public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state(std::move(s)) {}
    // True while the routine has not finished or been stopped.
    bool IsRunning() const;

  private:
    friend class RoutineScheduler;
    std::weak_ptr<RoutineState> state;
};

// Awaitables. Each suspends the started routine it is awaited in.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept;
    void await_resume() const noexcept {}
};
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept;
    void await_resume() const noexcept {}
};
struct WaitSeconds {
    float seconds;
    explicit WaitSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept;
    void await_resume() const noexcept {}
};
// Waits until the predicate holds (checked once a frame, from the next frame on).
// The predicate must capture only by reference or `this` (a routine's locals live in its
// frame, so `[&handle]` is safe): g++ 12 destroys a closure that is a temporary of a
// co_await expression twice, so a closure that owns anything (a copied handle, string or
// shared pointer) would be freed twice. The static_assert keeps every caller on the safe side.
struct WaitUntil {
    std::function<bool()> predicate;
    template <class F>
    requires(!std::is_same_v<std::decay_t<F>, std::function<bool()>>)
        // NOLINTNEXTLINE(bugprone-forwarding-reference-overload): the requires clause keeps the copies
        explicit WaitUntil(F&& f)
        : predicate(std::forward<F>(f)) {
        static_assert(std::is_trivially_destructible_v<std::decay_t<F>>,
                      "WaitUntil: capture by reference or this only (a routine's locals live in its frame)");
    }
    explicit WaitUntil(const std::function<bool()>& p) : predicate(p) {}
    bool await_ready() const { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) noexcept;
    void await_resume() const noexcept {}
};

// Runs every started routine. One per engine.
class RoutineScheduler {
  public:
    ~RoutineScheduler();
    RoutineHandle Start(const Component* owner, Routine routine);
    void Stop(const RoutineHandle& handle);
    void StopAllOf(const Component* owner);
    // Resumes routines waiting on the next frame, seconds or a condition.
    void ResumeTimed(long frame, double time);
    // Resumes routines waiting on the end of the frame.
    void ResumeEndOfFrame();
    void Clear();
    // True when some routine waits on time or a condition (the frame loop must keep going).
    bool HasWaiting() const;
    // When every waiting routine waits on seconds, the game time the first of them is due
    // (infinity when none waits); otherwise (one waits for a frame or a condition) -infinity.
    double NextTimedWake() const;
    std::size_t Count() const { return states.size(); }

  private:
    void Resume(const std::shared_ptr<RoutineState>& st);
    void Compact();
    std::vector<std::shared_ptr<RoutineState>> states;
    bool compactPending = false;
};

} // namespace talom::engine
