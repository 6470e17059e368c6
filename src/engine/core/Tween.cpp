#include "engine/core/Tween.h"

#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>

namespace talom::engine {

float Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.f, 1.f);
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::CubicOut: {
        float u = t - 1;
        return u * u * u + 1;
    }
    case Ease::CubicIn:
        return t * t * t;
    case Ease::CubicInOut:
        if (t < 0.5f)
            return 4 * t * t * t;
        else {
            float u = 2 * t - 2;
            return 0.5f * u * u * u + 1;
        }
    case Ease::SineInOut:
        return -0.5f * (std::cos(3.14159265358979f * t) - 1);
    case Ease::QuadOut:
        return -t * (t - 2);
    case Ease::QuintIn:
        return t * t * t * t * t;
    }
    return t;
}

namespace {
// Seconds of float rounding forgiven when deciding that a tween has reached its end.
constexpr float END_SLACK = 1e-4f;

template <class V>
void StartTyped(const std::string& key, V from, V to, float seconds, Ease ease, std::function<void(V)> onStep,
                std::function<void()> onComplete, V (*lerp)(V, V, float)) {
    auto e = std::make_shared<TweenRunner::Entry>();
    e->key = key;
    e->seconds = seconds;
    e->ease = ease;
    e->step = [from, to, lerp, onStep = std::move(onStep)](float k) {
        if (onStep) onStep(lerp(from, to, k));
    };
    e->complete = std::move(onComplete);
    Engine::Current()->tweens.Add(std::move(e));
}
float LerpF(float a, float b, float t) {
    return a + (b - a) * t;
}
Vec2 LerpV2(Vec2 a, Vec2 b, float t) {
    return Vec2::Lerp(a, b, t);
}
Vec3 LerpV3(Vec3 a, Vec3 b, float t) {
    return Vec3::Lerp(a, b, t);
}
Colour LerpC(Colour a, Colour b, float t) {
    return Colour::Lerp(a, b, t);
}
} // namespace

void Tween::Start(const std::string& key, float from, float to, float seconds, Ease ease,
                  std::function<void(float)> onStep, std::function<void()> onComplete) {
    StartTyped<float>(key, from, to, seconds, ease, std::move(onStep), std::move(onComplete), LerpF);
}
void Tween::Start(const std::string& key, Vec2 from, Vec2 to, float seconds, Ease ease,
                  std::function<void(Vec2)> onStep, std::function<void()> onComplete) {
    StartTyped<Vec2>(key, from, to, seconds, ease, std::move(onStep), std::move(onComplete), LerpV2);
}
void Tween::Start(const std::string& key, Vec3 from, Vec3 to, float seconds, Ease ease,
                  std::function<void(Vec3)> onStep, std::function<void()> onComplete) {
    StartTyped<Vec3>(key, from, to, seconds, ease, std::move(onStep), std::move(onComplete), LerpV3);
}
void Tween::Start(const std::string& key, Colour from, Colour to, float seconds, Ease ease,
                  std::function<void(Colour)> onStep, std::function<void()> onComplete) {
    StartTyped<Colour>(key, from, to, seconds, ease, std::move(onStep), std::move(onComplete), LerpC);
}
void Tween::Stop(const std::string& key) {
    Engine::Current()->tweens.Stop(key);
}
bool Tween::IsRunning(const std::string& key) {
    return Engine::Current()->tweens.IsRunning(key);
}
std::size_t Tween::RunningCount() {
    return Engine::Current()->tweens.Count();
}
void Tween::SetAmbient(const std::string& key, bool yields) {
    Engine::Current()->tweens.SetAmbient(key, yields);
}

void TweenRunner::SetAmbient(const std::string& key, bool yields) {
    auto it = byKey.find(key);
    if (it == byKey.end() || it->second->ambient) return;
    it->second->ambient = true;
    it->second->yields = yields;
    for (const auto& [k, phase] : ended)
        if (k == key) {
            // The next lap of a loop that ended this step: it starts where the last lap's final
            // value left the picture, so it keeps that lap's phase and shows nothing at once.
            it->second->phase = phase;
            it->second->stepped = true;
            return;
        }
    // The phase fewest ambient tweens have now: four breaths side by side change on different
    // steps.
    int load[Tween::AMBIENT_STEPS] = {};
    for (const auto& [k, entry] : byKey)
        if (entry->ambient) ++load[entry->phase];
    int phase = 0;
    for (int p = 1; p < Tween::AMBIENT_STEPS; ++p)
        if (load[p] < load[phase]) phase = p;
    it->second->phase = phase;
}

std::size_t TweenRunner::AmbientCount() const {
    std::size_t n = 0;
    for (const auto& [key, entry] : byKey)
        n += entry->ambient ? 1 : 0;
    return n;
}

void TweenRunner::Add(std::shared_ptr<Entry> entry) {
    auto it = byKey.find(entry->key);
    if (it != byKey.end()) it->second->dead = true; // replaced: no completion
    byKey[entry->key] = entry;
    order.push_back(std::move(entry));
}

void TweenRunner::Stop(const std::string& key) {
    auto it = byKey.find(key);
    if (it == byKey.end()) return;
    it->second->dead = true;
    byKey.erase(it);
}

bool TweenRunner::IsRunning(const std::string& key) const {
    return byKey.count(key) != 0;
}

void TweenRunner::Step(float dt, bool drawn) {
    ++steps;
    // Tweens started by a callback during this pass wait for the next frame.
    std::size_t n = order.size();
    // While something else moves, the loops that yield hold their pictures, for a while.
    bool busy = false;
    for (std::size_t i = 0; i < n && !busy; ++i)
        busy = !order[i]->dead && !order[i]->ambient;
    busySteps = busy ? busySteps + 1 : 0;
    const bool holding = busy && busySteps <= Tween::HOLD_STEPS;
    for (std::size_t i = 0; i < n; ++i) {
        std::shared_ptr<Entry> e = order[i];
        if (e->dead) continue;
        e->elapsed += dt;
        // Within a hair of the end is the end: sixty steps of 1/60 s make a whole second.
        bool atEnd = e->elapsed + END_SLACK >= e->seconds;
        float t = atEnd ? 1.f : e->elapsed / e->seconds;
        // (Asked for in the middle of this pass, exact values start with the next tween.)
        const bool all = sampleAll && drawn;
        if (e->ambient && !atEnd && !all) {
            // An ambient tween shows its value on its phase's steps only and holds it in between.
            // A new one shows its first value at once (a card just dealt breathes from its first
            // frame); one that goes on from the loop it ends waits for its phase.
            bool first = !e->stepped;
            e->stepped = true;
            if (!first && (steps + e->phase) % Tween::AMBIENT_STEPS != 0) continue;
            if (!first && holding && e->yields) continue;
            // When the end comes before its next turn, it shows its end value already, so ending
            // on time changes nothing on screen: its last few steps are flat on an easing anyway.
            // (The end is the first step within END_SLACK of its seconds.)
            float stepsToEnd = dt > 0 ? (e->seconds - END_SLACK - e->elapsed) / dt : 0;
            if (!first && stepsToEnd < Tween::AMBIENT_STEPS - 1 + 1e-3f) t = 1.f;
        }
        e->stepped = true;
        // Holding, a lap ends without its last picture: the next lap goes on from the held one.
        const bool held = atEnd && e->ambient && e->yields && holding && !all;
        if (e->step && !held) e->step(Evaluate(e->ease, t));
        if (e->dead) continue; // replaced or stopped by its own step
        if (atEnd) {
            e->dead = true;
            if (e->ambient) ended.push_back({e->key, e->phase});
            auto it = byKey.find(e->key);
            if (it != byKey.end() && it->second == e) byKey.erase(it);
            if (e->complete) e->complete();
        }
    }
    std::erase_if(order, [](const std::shared_ptr<Entry>& e) { return e->dead; });
    if (drawn) sampleAll = false;
    // A loop goes on from its completion, within this step; a later start is a new tween.
    ended.clear();
}

void TweenRunner::ShowAmbientNow() {
    std::vector<std::shared_ptr<Entry>> shown;
    for (const auto& e : order)
        if (e->ambient && e->stepped && !e->dead) shown.push_back(e);
    for (const auto& e : shown)
        if (!e->dead && e->step) e->step(Evaluate(e->ease, e->seconds > 0 ? e->elapsed / e->seconds : 1.f));
}

void TweenRunner::Clear() {
    for (auto& e : order)
        e->dead = true;
    order.clear();
    byKey.clear();
    ended.clear();
}

} // namespace talom::engine
