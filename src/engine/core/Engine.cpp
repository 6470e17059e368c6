#include "engine/core/Engine.h"

#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/core/Static.h"
#include "engine/core/Time.h"
#include "engine/platform/Http.h"
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <unordered_set>

namespace talom::engine {

Engine::Engine() {
    assert(current == nullptr && "one engine at a time");
    current = this;
    Time::Reset();
    Input::Reset();
    rootObject = std::unique_ptr<GameObject>(new GameObject("Scene"));
    events = std::make_unique<EventSystem>();
}

Engine::~Engine() {
    // Tear the scene down: every object is disabled and destroyed, then every singleton
    // and static port is cleared so the next scene starts clean.
    for (auto& ch : rootObject->children())
        QueueDestroy(ch.get());
    FlushDestroys();
    routines.Clear();
    tweens.Clear();
    for (auto& hook : teardownHooks)
        hook();
    rootObject.reset();
    StaticRegistry::ResetAll();
    Input::Reset();
    Time::Reset();
    current = nullptr;
}

void Engine::SetPaused(bool value) {
    if (value == isPaused) return;
    resumeOnRelease = false;
    isPaused = value;
    // The picture held while the game stands still shows its ambient loops just where they are
    // (paused in the middle of a step, as of that step's end).
    if (value) {
        tweens.ShowAmbientNow();
        tweens.SampleAmbientNextStep();
    }
    Audio::Mixer().SetPaused(value);
    for (auto& hook : pauseHooks)
        hook(value);
}

void Engine::CancelHeldPress() {
    events->CancelPress();
    Input::Apply({InputEvent::Kind::PointerUp, Input::pointerPosition(), Key::None, {}});
}

int Engine::Tick(float realSeconds) {
    ++ticks;
    if (std::optional<bool> focus = Input::TakeFocusChange()) {
        // A press held as the window goes away is let go where it is, without a click (a
        // dragged card flies back), so nothing stays held while the game stands still.
        if (!*focus && !isPaused && Input::GetPointer()) {
            if (stepInput) stepInput->PressCancelled(Time::frameCount + 1);
            CancelHeldPress();
        }
        SetPaused(!*focus);
    }
    if (isPaused) {
        // Input meant for a window that is away is dropped; the clock stands still. A tap on
        // a window shown again without the keyboard focus wakes the game: the tap itself
        // only resumes, it reaches nothing.
        bool resume = false;
        for (const InputEvent& e : Input::BeginFrame()) {
            if (e.kind == InputEvent::Kind::PointerDown) resumeOnRelease = true;
            if (e.kind == InputEvent::Kind::PointerUp && resumeOnRelease) resume = true;
        }
        inputThisFrame = false;
        if (resume) {
            resumeOnRelease = false;
            SetPaused(false);
        }
        Time::unscaledDeltaTime = 0;
        Time::deltaTime = 0;
        if (render) render();
        return 0;
    }
    if (std::isfinite(realSeconds) && realSeconds > 0 && Time::timeScale > 0)
        owedSteps += static_cast<double>(realSeconds) * Time::timeScale * Time::STEPS_PER_SECOND;
    // A hair short of a whole step is a whole step: sixty frames of 1/60 s make sixty steps.
    int steps = static_cast<int>(std::floor(owedSteps + 1e-4));
    if (steps > MOST_STEPS_PER_TICK) {
        steps = MOST_STEPS_PER_TICK;
        owedSteps = steps;
    }
    owedSteps -= steps;
    for (int i = 0; i < steps; ++i)
        Step(i == steps - 1);
    if (steps == 0 && render) render();
    return steps;
}

void Engine::Step(bool draw) {
    // What asks for more frames is decided by the last step (a frame without a step keeps it).
    frameRequested = false;
    Time::unscaledDeltaTime = Time::FIXED_DELTA_TIME;
    Time::deltaTime = Time::FIXED_DELTA_TIME;
    Time::frameCount += 1;
    Time::timeAsDouble = static_cast<double>(Time::frameCount) / Time::STEPS_PER_SECOND;
    Time::time = static_cast<float>(Time::timeAsDouble);
    const long step = Time::frameCount;
    if (stepInput) stepInput->BeginStep(step);

    // Finished web requests become done here, never in the step they were sent.
    HttpClient::Poll();
    for (auto& hook : frameStartHooks)
        hook();

    std::vector<InputEvent> input = Input::BeginFrame();
    if (stepInput) stepInput->TakeInput(step, input);
    inputThisFrame = !input.empty();
    events->ProcessFrame(input, rootObject.get());

    RunStarts();
    RunUpdates();
    routines.ResumeTimed(Time::frameCount, Time::timeAsDouble);
    tweens.Step(Time::deltaTime, draw);
    if (draw && render) render();
    routines.ResumeEndOfFrame();
    FlushDestroys();
    if (stepInput) stepInput->EndStep(step);
}

bool Engine::IsBusy() const {
    if (isPaused) return Input::HasQueued();
    return frameRequested || inputThisFrame || tweens.Count() > 0 || routines.HasWaiting() ||
           !startQueue.empty() || !destroyObjects.empty() || Input::HasQueued();
}

bool Engine::OnlyAmbient() const {
    return !frameRequested && !inputThisFrame && tweens.Count() > 0 &&
           tweens.Count() == tweens.AmbientCount() && !routines.HasWaiting() && startQueue.empty() &&
           destroyObjects.empty() && !Input::HasQueued();
}

double Engine::SecondsUntilFrame(double ambientSeconds) const {
    constexpr double NEVER = std::numeric_limits<double>::infinity();
    if (isPaused) return Input::HasQueued() ? 0 : NEVER;
    if (frameRequested || inputThisFrame || !startQueue.empty() || !destroyObjects.empty() ||
        Input::HasQueued())
        return 0;
    if (tweens.Count() > tweens.AmbientCount()) return 0;
    double wake = routines.NextTimedWake();
    if (wake == -NEVER) return 0;
    double wait = NEVER;
    if (wake < NEVER)
        wait = Time::timeScale > 0 ? std::max(0.0, (wake - Time::timeAsDouble) / Time::timeScale) : NEVER;
    if (tweens.AmbientCount() > 0) wait = std::min(wait, ambientSeconds);
    return wait;
}

void Engine::QueueStart(Component* c) {
    startQueue.emplace_back(c);
}

void Engine::QueueDestroy(GameObject* o) {
    o->destroying = true;
    destroyObjects.emplace_back(o);
}

void Engine::QueueDestroy(Component* c) {
    c->destroying = true;
    destroyComponents.emplace_back(c);
}

void Engine::EndConstruction() {
    assert(constructionDepth > 0);
    if (--constructionDepth > 0) return;
    auto made = std::move(constructed);
    auto added = std::move(attached);
    constructed.clear();
    attached.clear();
    for (GameObject* o : made)
        o->constructing = false;
    std::unordered_set<const GameObject*> madeSet(made.begin(), made.end());
    for (GameObject* o : made) {
        // The tops of the new trees wake their whole tree, in hierarchy order.
        bool parentMadeToo = madeSet.count(o->parent()) != 0;
        if (!parentMadeToo && !o->destroying && o->activeInHierarchy()) o->PropagateActivation(true);
    }
    for (Component* c : added)
        if (!c->destroying && c->owner->activeInHierarchy()) GameObject::WakeComponent(c);
}

void Engine::RunStarts() {
    auto pending = std::move(startQueue);
    startQueue.clear();
    for (auto& h : pending) {
        Component* c = h.get();
        if (!c || c->started || c->destroying || !c->isActiveAndEnabled()) continue;
        c->started = true;
        c->Start();
    }
}

void Engine::CollectUpdates(GameObject* o) {
    if (!o->active) return;
    for (auto& c : o->componentList)
        if (c->enabledFlag && c->started && !c->destroying && !c->updateIsEmpty)
            updateList.push_back(c.get());
    for (auto& ch : o->childList)
        CollectUpdates(ch.get());
}

void Engine::RunUpdates() {
    updateList.clear();
    CollectUpdates(rootObject.get());
    unsigned long epoch = activationEpoch;
    for (Component* c : updateList) {
        if (c->destroying || !c->enabledFlag) continue;
        // An earlier Update may have switched this one's object off.
        if (epoch != activationEpoch && !c->owner->activeInHierarchy()) continue;
        c->Update();
    }
}

void Engine::FlushDestroys() {
    while (!destroyComponents.empty() || !destroyObjects.empty()) {
        auto comps = std::move(destroyComponents);
        destroyComponents.clear();
        for (auto& h : comps) {
            Component* c = h.get();
            if (!c) continue;
            routines.StopAllOf(c);
            if (c->enabledCalled) {
                c->enabledCalled = false;
                c->OnDisable();
            }
            if (c->awoken) c->OnDestroy();
            auto& list = c->owner->componentList;
            std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        }
        auto objs = std::move(destroyObjects);
        destroyObjects.clear();
        for (auto& h : objs) {
            GameObject* o = h.get();
            if (!o) continue;
            o->TearDown();
        }
        for (auto& h : objs) {
            GameObject* o = h.get();
            if (!o || !o->parentObject) continue;
            auto& sib = o->parentObject->childList;
            std::erase_if(sib, [o](const std::unique_ptr<GameObject>& p) { return p.get() == o; });
        }
    }
}

} // namespace talom::engine
