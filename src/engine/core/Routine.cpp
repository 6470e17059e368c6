/*
 * Runs coroutines in slices. Each wait notes in the shared RoutineState what is awaited and since
 * which frame, and the scheduler later resumes the innermost coroutine once that is met. Start
 * runs a routine at once up to its first wait, then ResumeTimed and ResumeEndOfFrame carry it on.
 * They all go through Resume, which also frees ended routines and passes on their exceptions.
 */
#include "engine/core/Routine.h"

#include <algorithm>
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace talom::engine {

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        // Frees the frame held so far; clearing the source below leaves one owner, so no frame is
        // destroyed twice.
        if (handle) handle.destroy();
        handle = o.handle;
        o.handle = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (handle) handle.destroy();
}

std::coroutine_handle<> Routine::Chain(RoutineState* state, std::coroutine_handle<> awaiting) noexcept {
    handle.promise().state = state;
    handle.promise().continuation = awaiting;
    // From here the scheduler must wake the child, not the parent that awaits it. Returning the
    // child's handle starts it at once.
    if (state) state->leaf = handle;
    return handle;
}

void Routine::await_resume() const {
    // Rethrows a child's exception inside the awaiting routine, which can catch it there.
    if (handle && handle.promise().error) std::rethrow_exception(handle.promise().error);
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(handle_type h) noexcept {
    auto& p = h.promise();
    if (p.continuation) {
        // The parent becomes the innermost frame again before control jumps to it, so its next
        // wait resumes the right coroutine.
        if (p.state) p.state->leaf = p.continuation;
        return p.continuation;
    }
    // With no continuation this is the root. It only marks the end; Resume destroys the frame
    // after control returns.
    if (p.state) p.state->finished = true;
    return std::noop_coroutine();
}

namespace {
void BeginWait(RoutineState* st, RoutineWait kind) {
    if (!st) return;
    st->wait = kind;
    st->waitFrame = Time::frameCount;
}
} // namespace

void NextFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
    BeginWait(h.promise().state, RoutineWait::NextFrame);
}

void EndOfFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
    BeginWait(h.promise().state, RoutineWait::EndOfFrame);
}

void WaitSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
    RoutineState* st = h.promise().state;
    BeginWait(st, RoutineWait::Seconds);
    if (st) st->resumeAt = Time::timeAsDouble + seconds;
}

void WaitUntil::await_suspend(std::coroutine_handle<Routine::promise_type> h) noexcept {
    RoutineState* st = h.promise().state;
    BeginWait(st, RoutineWait::Until);
    if (st) st->until = std::move(predicate);
}

bool RoutineHandle::IsRunning() const {
    auto st = state.lock();
    return st && !st->stopped && !st->finished;
}

RoutineScheduler::~RoutineScheduler() {
    Clear();
}

RoutineHandle RoutineScheduler::Start(const Component* owner, Routine routine) {
    if (!routine.valid()) return {};
    auto st = std::make_shared<RoutineState>();
    st->owner = owner;
    if (owner) st->ownerLife = owner->LifeToken();
    st->root = std::move(routine);
    st->root.handle.promise().state = st.get();
    st->leaf = st->root.handle;
    // Listed before it first runs, so StopAllOf called from its own body can find it.
    states.push_back(st);
    Resume(st);
    return RoutineHandle(st);
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& st) {
    st->wait = RoutineWait::None;
    st->until = nullptr;
    st->running = true;
    st->leaf.resume();
    st->running = false;
    if (st->finished || st->stopped) {
        // Copied out first, because the error lives in the frame that the next line destroys.
        std::exception_ptr error = st->root.handle ? st->root.handle.promise().error : nullptr;
        st->root = Routine(); // frees every frame of the routine
        st->finished = true;
        compactPending = true;
        if (error) std::rethrow_exception(error);
    }
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    auto st = handle.state.lock();
    if (!st || st->finished) return;
    st->stopped = true;
    // A routine that stops itself is still executing in its frame, so destruction is left to
    // Resume, once the routine suspends.
    if (!st->running) {
        st->root = Routine();
        st->finished = true;
        compactPending = true;
    }
}

void RoutineScheduler::StopAllOf(const Component* owner) {
    for (auto& st : states)
        if (st->owner == owner && !st->finished) Stop(RoutineHandle(st));
}

void RoutineScheduler::ResumeTimed(long frame, double time) {
    // Resumed routines may start others, which grows the list; the copy keeps this loop valid and
    // leaves newcomers for a later pass.
    auto snapshot = states;
    for (auto& st : snapshot) {
        if (st->finished || st->stopped || st->running) continue;
        // Stops the routine before its code can touch the destroyed owner.
        if (st->owner && st->ownerLife.expired()) {
            Stop(RoutineHandle(st));
            continue;
        }
        // A wait begun in frame 5 is first looked at in frame 6, even a wait of zero seconds.
        if (st->waitFrame >= frame) continue;
        bool ready = false;
        switch (st->wait) {
        case RoutineWait::NextFrame:
            ready = true;
            break;
        case RoutineWait::Seconds:
            // The small margin absorbs rounding: a wait due at 1.5 is accepted at 1.49999995
            // rather than a whole step late.
            ready = time + 1e-7 >= st->resumeAt;
            break;
        case RoutineWait::Until:
            ready = !st->until || st->until();
            break;
        default:
            break;
        }
        // Checked again because the predicate itself may have stopped the routine.
        if (ready && !st->stopped && !st->finished) Resume(st);
    }
    Compact();
}

void RoutineScheduler::ResumeEndOfFrame() {
    // Gathered first, so a routine that awaits the end of the frame again runs once per call, not
    // forever.
    std::vector<std::shared_ptr<RoutineState>> waiting;
    for (auto& st : states)
        if (!st->finished && !st->stopped && st->wait == RoutineWait::EndOfFrame) waiting.push_back(st);
    for (auto& st : waiting)
        if (!st->finished && !st->stopped && st->wait == RoutineWait::EndOfFrame) Resume(st);
    Compact();
}

void RoutineScheduler::Compact() {
    if (!compactPending) return;
    compactPending = false;
    // Erasing is put off until the passes are over, since Stop can be called while a loop walks
    // the list.
    std::erase_if(states, [](const std::shared_ptr<RoutineState>& s) { return s->finished; });
}

void RoutineScheduler::Clear() {
    // Emptied before any frame is destroyed, so destructors that call back find no routines. One
    // that is running is freed by Resume instead.
    auto all = std::move(states);
    states.clear();
    for (auto& st : all) {
        st->stopped = true;
        st->finished = true;
        if (!st->running) st->root = Routine();
    }
}

bool RoutineScheduler::HasWaiting() const {
    for (auto& st : states)
        if (!st->finished && !st->stopped) return true;
    return false;
}

double RoutineScheduler::NextTimedWake() const {
    double first = std::numeric_limits<double>::infinity();
    for (auto& st : states) {
        if (st->finished || st->stopped) continue;
        // Dues of 2.0 and 3.5 give 2.0, but one routine waiting on a frame or condition overrides
        // both.
        if (st->wait != RoutineWait::Seconds) return -std::numeric_limits<double>::infinity();
        first = std::min(first, st->resumeAt);
    }
    return first;
}

} // namespace talom::engine
