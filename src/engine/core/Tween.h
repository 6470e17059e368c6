#pragma once
// Keyed tweens: every animation of the game runs under a key ("{0}_fade" with an instance
// number); starting a key that is already running replaces it without its completion.
#include "engine/core/Math.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace talom::engine {

enum class Ease { Linear, CubicOut, CubicInOut, SineInOut, QuadOut, QuintIn, CubicIn };

// Maps 0..1 to 0..1 along an easing curve.
float Evaluate(Ease ease, float t);

class Tween {
  public:
    static void Start(const std::string& key, float from, float to, float seconds, Ease ease,
                      std::function<void(float)> onStep, std::function<void()> onComplete = {});
    static void Start(const std::string& key, Vec2 from, Vec2 to, float seconds, Ease ease,
                      std::function<void(Vec2)> onStep, std::function<void()> onComplete = {});
    static void Start(const std::string& key, Vec3 from, Vec3 to, float seconds, Ease ease,
                      std::function<void(Vec3)> onStep, std::function<void()> onComplete = {});
    static void Start(const std::string& key, Colour from, Colour to, float seconds, Ease ease,
                      std::function<void(Colour)> onStep, std::function<void()> onComplete = {});
    // Stops a running tween without its completion.
    static void Stop(const std::string& key);
    static bool IsRunning(const std::string& key);
    static std::size_t RunningCount();
    // Marks the running tween under `key` as ambient: a slow decorative loop (a pin's bob, a
    // breath) that a window may draw at a lower frame rate while nothing else moves. Its value
    // changes only on every AMBIENT_STEPS-th step (and on its first and last), at a phase of its
    // own, so loops that run side by side change their pictures on different frames. Its clock
    // and its completion keep every step: a half breath still lasts just its seconds.
    // `yields`: while anything else is tweened (a hand being dealt), the loop holds its picture
    // (its clock runs on, and it shows where it is once the motion ends or has gone on for
    // HOLD_STEPS): for loops whose picture is dear to draw, like a breathing face.
    static void SetAmbient(const std::string& key, bool yields = false);
    // The most steps a yielding loop holds its picture while other tweens run (1.5 seconds).
    static constexpr int HOLD_STEPS = 90;
    // Steps between two values of an ambient tween: 60 steps a second make 20 pictures a second,
    // the rate a window at rest wakes at for ambient animation, so such a window sees each one.
    static constexpr int AMBIENT_STEPS = 3;
};

// The engine's set of running tweens, stepped once a frame after the routines.
class TweenRunner {
  public:
    struct Entry {
        std::string key;
        float seconds = 0;
        float elapsed = 0;
        Ease ease = Ease::Linear;
        std::function<void(float)> step; // receives the eased 0..1
        std::function<void()> complete;
        bool dead = false;
        bool ambient = false;
        bool yields = false; // holds its picture while other tweens run (see Tween::SetAmbient)
        // An ambient tween's value changes on the steps where (step + phase) % AMBIENT_STEPS is 0.
        int phase = 0;
        bool stepped = false; // its first step has run
    };
    void Add(std::shared_ptr<Entry> entry);
    void Stop(const std::string& key);
    bool IsRunning(const std::string& key) const;
    // Steps every tween by `dt`; `drawn` when this step's frame is drawn.
    void Step(float dt, bool drawn = true);
    void Clear();
    std::size_t Count() const { return byKey.size(); }
    void SetAmbient(const std::string& key, bool yields = false);
    // How many running tweens are ambient.
    std::size_t AmbientCount() const;
    // The next drawn step gives every ambient tween its exact value, whatever its phase: a
    // picture drawn from that frame alone (a screenshot) shows the loops just where they are.
    void SampleAmbientNextStep() { sampleAll = true; }
    // Gives every ambient tween its exact value now, as of its last step (the game pauses: the
    // picture that stays up shows just that moment).
    void ShowAmbientNow();

  private:
    std::unordered_map<std::string, std::shared_ptr<Entry>> byKey;
    std::vector<std::shared_ptr<Entry>> order;
    long steps = 0;
    long busySteps = 0; // steps in a row with a tween running that is not ambient
    bool sampleAll = false;
    // The ambient tweens that ended in the step being run, with their phases.
    std::vector<std::pair<std::string, int>> ended;
};

} // namespace talom::engine
