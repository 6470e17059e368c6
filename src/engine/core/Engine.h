#pragma once
// The engine: owns the scene, the clock, the routines and the tweens, and runs the frame.
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Routine.h"
#include "engine/core/Tween.h"

#include <functional>
#include <vector>

namespace talom::engine {

class EventSystem;

// Watches or drives the input of each step: a recording notes what every step took in, a
// replay hands each step what the recording noted. Steps are numbered from 1 (Time::frameCount).
class StepInput {
  public:
    virtual ~StepInput() = default;
    // A press was let go because the window went away, before step `step` runs.
    virtual void PressCancelled(long step) { (void)step; }
    // At the start of step `step`, before web replies are delivered and input is taken.
    virtual void BeginStep(long step) { (void)step; }
    // The input step `step` dispatches, in order; a replay puts its own in their place.
    virtual void TakeInput(long step, std::vector<InputEvent>& events) = 0;
    // At the end of step `step`, once everything in it has happened.
    virtual void EndStep(long step) { (void)step; }
};

// One engine runs one scene. Game time advances in fixed steps of Time::FIXED_DELTA_TIME; a
// frame (Tick) runs as many steps as the clock owes and draws once, after the last.
// Order of one step (Step):
//   0. finished web requests are delivered
//   1. input: queued pointer and key events applied and dispatched (down, up, click, enter, exit)
//   2. Start of components new since the last step, then Update in hierarchy order
//   3. routines waiting on the next frame, seconds or a condition resume
//   4. tweens step and complete
//   5. render (the last step of a frame only)
//   6. routines waiting on the end of the frame resume
//   7. deferred destroys happen
// While paused no step runs: only the window's focus events are read and the frame drawn.
// Destroying the engine tears the scene down and clears every singleton and static port.
class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of the running scene.
    static Engine* Current() { return current; }

    // The scene root: every object without a parent hangs here. Always active.
    GameObject* root() const { return rootObject.get(); }

    // Runs one frame of `realSeconds` of real time: the steps the clock owes by now
    // (realSeconds x Time::timeScale, put by until they make whole steps, at most
    // MOST_STEPS_PER_TICK), then one draw. Returns the steps run.
    int Tick(float realSeconds);
    // Runs one step of game time, drawn when `draw` (the last step of a frame).
    void Step(bool draw = false);
    // Forgets the part of a step the clock has put by: after a rest the next frame starts
    // from a clean step, with no burst of steps owed for the time asleep.
    void ResetClock() { owedSteps = 0; }
    // The most steps one frame runs (a stalled frame does not make the game race ahead).
    static constexpr int MOST_STEPS_PER_TICK = 1000;
    // Lets go a held press without a click (the window went away while it was held).
    void CancelHeldPress();
    // A recording or a replay of the steps' input; null for none.
    StepInput* stepInput = nullptr;

    // Drawing, set by a backend; headless when empty.
    std::function<void()> render;
    // Called at the start of each frame before input (web completions and the like).
    std::vector<std::function<void()>> frameStartHooks;
    // Told when the game pauses (true) or resumes (false), so a screen can say "Paused".
    std::vector<std::function<void(bool)>> pauseHooks;
    // Called when the scene is torn down, after the objects are gone.
    std::vector<std::function<void()>> teardownHooks;

    // True when something is animating or waiting, so the frame loop must keep drawing.
    bool IsBusy() const;
    // True when the only thing that moves is ambient animation (see Tween::SetAmbient).
    bool OnlyAmbient() const;
    // How long the frame loop may wait before the next frame, in real seconds: 0 when something
    // moves now, `ambientSeconds` when only ambient animation does, else until the first routine
    // waiting on seconds is due (infinity when nothing waits). Input cuts any wait short.
    double SecondsUntilFrame(double ambientSeconds) const;
    // While the window is away (it lost the focus or was minimised) the game stands still:
    // no time passes, nothing updates, routines and tweens wait and the sounds pause; frames
    // are still drawn when the window asks. The window's focus events set it by themselves.
    bool paused() const { return isPaused; }
    void SetPaused(bool value);
    // A component that animates in Update asks for the next frame to be drawn.
    void RequestFrame() { frameRequested = true; }
    // How many times Tick ran (frames of the window, however many steps each ran).
    long TickCount() const { return ticks; }

    RoutineScheduler routines;
    TweenRunner tweens;
    EventSystem* eventSystem() const { return events.get(); }

    // Engine use by GameObject and Component.
    void QueueStart(Component* c);
    void QueueDestroy(GameObject* o);
    void QueueDestroy(Component* c);
    bool InConstruction() const { return constructionDepth > 0; }
    void BeginConstruction() { ++constructionDepth; }
    void EndConstruction();
    void NoteConstructed(GameObject* o) {
        if (constructionDepth > 0) constructed.push_back(o);
    }
    void NoteAttached(Component* c) {
        if (constructionDepth > 0) attached.push_back(c);
    }
    // Runs the deferred destroys now (the end of a frame, or teardown).
    void FlushDestroys();
    // Called when some object became active or inactive in hierarchy.
    void NoteActivationChanged() { ++activationEpoch; }

  private:
    void RunStarts();
    void RunUpdates();
    void CollectUpdates(GameObject* o);

    static inline Engine* current = nullptr;
    std::unique_ptr<GameObject> rootObject;
    std::unique_ptr<EventSystem> events;
    std::vector<Handle<Component>> startQueue;
    std::vector<Handle<GameObject>> destroyObjects;
    std::vector<Handle<Component>> destroyComponents;
    int constructionDepth = 0;
    std::vector<GameObject*> constructed;
    std::vector<Component*> attached;
    // The update pass of this frame. Raw pointers are safe: nothing is freed before the
    // deferred destroys at the end of the frame.
    std::vector<Component*> updateList;
    // Grows whenever an object's activeInHierarchy changes, so the update pass knows when
    // it must check each component again.
    unsigned long activationEpoch = 0;
    bool frameRequested = false;
    bool inputThisFrame = false;
    double owedSteps = 0;
    bool isPaused = false;
    long ticks = 0;
    // A tap came while paused: the game resumes once it is let go.
    bool resumeOnRelease = false;
};

} // namespace talom::engine
