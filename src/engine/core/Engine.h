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

// One engine runs one scene. Frame order of Tick(dt):
//   (paused: only the window's focus events are read and the frame drawn; see SetPaused)
//   0. finished web requests are delivered
//   1. input: queued pointer and key events applied and dispatched (down, up, click, enter, exit)
//   2. Start of components new since the last frame, then Update in hierarchy order
//   3. routines waiting on the next frame, seconds or a condition resume
//   4. tweens step and complete
//   5. render
//   6. routines waiting on the end of the frame resume
//   7. deferred destroys happen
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

    // Runs one frame of `realSeconds` of real time (scaled by Time::timeScale).
    void Tick(float realSeconds);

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
    // While the window is away (it lost the focus or was minimised) the game stands still:
    // no time passes, nothing updates, routines and tweens wait and the sounds pause; frames
    // are still drawn when the window asks. The window's focus events set it by themselves.
    bool paused() const { return isPaused; }
    void SetPaused(bool value);
    // A component that animates in Update asks for the next frame to be drawn.
    void RequestFrame() { frameRequested = true; }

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
    bool isPaused = false;
    // A tap came while paused: the game resumes once it is let go.
    bool resumeOnRelease = false;
};

} // namespace talom::engine
