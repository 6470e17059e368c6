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
    // Marks the running tween under `key` as ambient: a slow decorative loop (a pin's bob)
    // that a window may draw at a lower frame rate while nothing else moves.
    static void SetAmbient(const std::string& key);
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
    };
    void Add(std::shared_ptr<Entry> entry);
    void Stop(const std::string& key);
    bool IsRunning(const std::string& key) const;
    void Step(float dt);
    void Clear();
    std::size_t Count() const { return byKey.size(); }
    void SetAmbient(const std::string& key);
    // How many running tweens are ambient.
    std::size_t AmbientCount() const;

  private:
    std::unordered_map<std::string, std::shared_ptr<Entry>> byKey;
    std::vector<std::shared_ptr<Entry>> order;
};

} // namespace talom::engine
