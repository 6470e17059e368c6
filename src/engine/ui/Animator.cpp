/*
 * Runs named timelines: playing a state restarts the clock and applies its first pose, and each
 * update moves the clock on, applies the pose as a fraction of the length, then fires the events
 * that have come due. Poses and events are callbacks that may play another state or stop the
 * animator, so the code checks the play counter and the playing flag around them. The builders at
 * the end make ready states for moving, fading and scaling.
 */
#include "engine/ui/Animator.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"

#include <algorithm>

namespace talom::engine {

void Animator::AddState(AnimatorState state) {
    // Firing stops at the first event not yet due, so the list must be in time order; events at
    // equal times keep the order they were added in.
    std::stable_sort(state.events.begin(), state.events.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string name = state.name;
    states[name] = std::move(state);
}

void Animator::Play(const std::string& name) {
    auto it = states.find(name);
    if (it == states.end()) return;
    current = name;
    elapsed = 0;
    nextEvent = 0;
    playing = true;
    ++playId;
    if (it->second.apply) it->second.apply(0); // the first pose shows at once, not a frame late
}

void Animator::OnEnable() {
    if (!defaultState.empty()) Play(defaultState);
}

void Animator::OnDisable() {
    playing = false;
}

void Animator::Update() {
    if (!playing) return;
    Advance(Time::deltaTime);
    if (playing) Engine::Current()->RequestFrame(); // keep the frames coming while it moves
}

bool Animator::FireEventsUpTo(float time) {
    const AnimatorState& st = states.at(current);
    unsigned id = playId;
    while (nextEvent < st.events.size() && st.events[nextEvent].first <= time + 1e-6f) {
        auto fn = st.events[nextEvent++].second; // a copy: the event may replace the states
        if (fn) fn();
        if (id != playId || !playing) return false; // the event played another state or stopped us
    }
    return true;
}

void Animator::Advance(float dt) {
    const AnimatorState& st = states.at(current);
    unsigned id = playId;
    // The floor keeps the division below finite and makes each lap of a looping state use up time.
    float length = std::max(st.length, 1e-3f);
    elapsed += dt;
    // Within a hair of the end is the end: sixty steps of 1/60 s make a whole second.
    constexpr float SLACK = 1e-4f;
    // Each full lap shows its last pose and fires its events before the clock wraps: at length
    // 0.5, an elapsed 1.2 runs two laps and leaves 0.2.
    while (st.loop && elapsed + SLACK >= length) {
        if (st.apply) st.apply(1);
        if (id != playId || !FireEventsUpTo(length)) return;
        // The slack can end a lap slightly early, which would otherwise leave the clock below
        // zero.
        elapsed = std::max(0.f, elapsed - length);
        nextEvent = 0;
    }
    bool ended = !st.loop && elapsed + SLACK >= length;
    if (ended) elapsed = std::max(elapsed, length);
    if (st.apply) st.apply(std::min(elapsed / length, 1.f));
    if (id != playId || !playing) return;
    if (ended) {
        // The end: every remaining event fires, including those set past the length.
        if (FireEventsUpTo(1e30f)) playing = false;
        return;
    }
    FireEventsUpTo(elapsed);
}

namespace {
Vec3 WithXY(Vec3 v, Vec2 xy) {
    return {xy.x, xy.y, v.z};
}
} // namespace

AnimatorState Animator::Slide(const std::string& name, GameObject* target, Vec2 from, Vec2 to, float seconds,
                              Ease ease) {
    AnimatorState st;
    st.name = name;
    st.length = seconds;
    // A handle rather than the pointer: the state may outlive its target, and then the pose does
    // nothing.
    Handle<GameObject> h(target);
    st.apply = [h, from, to, ease](float t) {
        if (GameObject* o = h.get())
            o->transform().localPosition =
                WithXY(o->transform().localPosition, Vec2::Lerp(from, to, Evaluate(ease, t)));
    };
    return st;
}

AnimatorState Animator::Fade(const std::string& name, GameObject* target, float from, float to, float seconds,
                             Ease ease) {
    AnimatorState st;
    st.name = name;
    st.length = seconds;
    // The group is found or added when the state is built, not when it plays, so the target must
    // already exist.
    CanvasGroup* group = target->GetComponent<CanvasGroup>();
    if (!group) group = target->AddComponent<CanvasGroup>();
    Handle<CanvasGroup> h(group);
    st.apply = [h, from, to, ease](float t) {
        if (CanvasGroup* g = h.get()) g->alpha = from + (to - from) * Evaluate(ease, t);
    };
    return st;
}

AnimatorState Animator::Scale(const std::string& name, GameObject* target, float from, float to,
                              float seconds, Ease ease) {
    AnimatorState st;
    st.name = name;
    st.length = seconds;
    Handle<GameObject> h(target);
    st.apply = [h, from, to, ease](float t) {
        if (GameObject* o = h.get()) {
            float s = from + (to - from) * Evaluate(ease, t);
            o->transform().localScale = {s, s, o->transform().localScale.z};
        }
    };
    return st;
}

} // namespace talom::engine
