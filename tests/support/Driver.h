#pragma once
// The test driver: a headless engine played through simulated pointer and keyboard input.
//
//     talom::test::Driver d;                 // a fresh engine and scene (torn down at the end)
//     BuildMyScene();                        // GameObject::Create / Instantiate as usual
//     d.Tap("Canvas/Title/Play");            // down, a frame, up, a frame
//     d.Drag("Hand/Card0", "Board/Slot3");   // pick up, slide a frame per step, release
//     d.Advance(1.5f);                       // 90 frames of 1/60 s
//     EXPECT_EQ(d.PlayedCount("sfx/deal"), 1);
//
// Every input call runs the frame the event happens in, so what it causes (handlers,
// updates, end-of-frame routines, deferred destroys) has happened when it returns.
// Objects are named by a path from the scene root ("Board/Slot3") or, failing that, by
// the name of the first object so called anywhere in the scene; a name that finds nothing
// throws, so the test stops with that name in its message. Pointer calls that name an
// object also throw when it is not shown (inactive in hierarchy): a player cannot aim at
// what is not there; aim at a point to tap blindly.
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Math.h"

#include <memory>
#include <string>
#include <vector>

namespace talom::test {

using engine::GameObject;
using engine::Key;
using engine::Vec2;

class Driver {
  public:
    // Seconds of real time in one frame.
    static constexpr float STEP_SECONDS = 1.f / 60.f;

    // Makes the engine (one per driver; only one may exist at a time) and a fresh recorder.
    Driver();
    // Tears the scene down: objects destroyed, singletons, static ports and audio reset.
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    engine::Engine& engine() { return *eng; }
    GameObject* root() const { return eng->root(); }

    // Runs `frames` frames of STEP_SECONDS each.
    void Step(int frames = 1);
    // Runs whole frames covering `seconds` of real time (Time::timeScale speeds game time up).
    void Advance(float seconds);

    // Pointer input; each runs one frame. A named object is aimed at its rectangle's centre.
    void PointerDown(Vec2 at);
    void PointerDown(const std::string& objectPath);
    void PointerMove(Vec2 to);
    void PointerMove(const std::string& objectPath);
    // Releases where the pointer is, or at a point or object.
    void PointerUp();
    void PointerUp(Vec2 at);
    void PointerUp(const std::string& objectPath);
    // A tap: down, one frame, up, one frame.
    void Tap(Vec2 at);
    void Tap(const std::string& objectPath);
    // Down at `from`, then `steps` moves along the straight line to `to` (a frame each),
    // then up at `to` (a frame).
    void Drag(Vec2 from, Vec2 to, int steps = 10);
    void Drag(const std::string& fromPath, const std::string& toPath, int steps = 10);

    // Typed text (UTF-8) arriving in one frame, as a keyboard's text input gives it.
    void Type(const std::string& text);
    // A key pressed and released, the press in one frame and the release in the next.
    void Press(Key key);

    // An object by path from the scene root, else the first with that name anywhere; null if none.
    GameObject* Find(const std::string& name) const;
    // As Find, but throws when nothing is found.
    GameObject* Require(const std::string& name) const;
    // True when the object exists and is active in hierarchy.
    bool IsShown(const std::string& name) const;
    // What a label says, markup removed: the object's Text, else its first shown Text below.
    std::string TextOf(const std::string& name) const;
    // The canvas point at the centre of an object's rectangle.
    static Vec2 CentreOf(const GameObject* object);
    Vec2 CentreOf(const std::string& objectPath) const { return CentreOf(Require(objectPath)); }
    // The centre of a shown object (throws when it is missing or hidden).
    Vec2 AimAt(const std::string& objectPath) const;

    // Everything the headless mixer recorded, in order.
    const std::vector<engine::HeadlessMixer::Played>& Played() const;
    // The recorded plays of one clip.
    std::vector<engine::HeadlessMixer::Played> PlayedOf(const std::string& clip) const;
    int PlayedCount(const std::string& clip) const;
    // How many plays of `clip` were at `volume` (within 0.001).
    int PlayedCount(const std::string& clip, float volume) const;
    // Forgets what was recorded so far (to look only at what comes next).
    void ClearPlayed();

    // The frame number the engine is on (Time::frameCount).
    long Frame() const;

  private:
    engine::HeadlessMixer& Recorder() const;
    std::unique_ptr<engine::Engine> eng;
};

} // namespace talom::test
