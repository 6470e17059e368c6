#pragma once
// The one clock of the game. Nothing reads the wall clock for game timing.

namespace talom::engine {

class Time {
  public:
    // The length of one step of game time. Game time advances only in whole steps, whatever
    // the display's frame rate, so the same input at the same steps plays the same game.
    static constexpr float FIXED_DELTA_TIME = 1.f / 60.f;
    static constexpr double STEPS_PER_SECOND = 60.0;
    // Game seconds of the step being run (FIXED_DELTA_TIME; 0 while the game stands still).
    static inline float deltaTime = 0;
    // The same, before the time scale (steps are never scaled: also FIXED_DELTA_TIME).
    static inline float unscaledDeltaTime = 0;
    // Game seconds since the scene was built: the steps run so far times FIXED_DELTA_TIME.
    static inline float time = 0;
    // The same in double precision, for waits that must not drift.
    static inline double timeAsDouble = 0;
    // How fast game time runs against real time: 1 normal, 2 twice as many steps a second,
    // 0 none. It changes how many steps a frame runs, never the length of a step.
    static inline float timeScale = 1;
    // Steps run since the scene was built (the number of the step being run).
    static inline long frameCount = 0;

    static void Reset() {
        deltaTime = unscaledDeltaTime = time = 0;
        timeAsDouble = 0;
        timeScale = 1;
        frameCount = 0;
    }
};

} // namespace talom::engine
