#pragma once
// The one clock of the game. Nothing reads the wall clock for game timing.

namespace talom::engine {

class Time {
public:
    // Scaled seconds since the last frame.
    static inline float deltaTime = 0;
    // Real seconds since the last frame, before the time scale.
    static inline float unscaledDeltaTime = 0;
    // Scaled seconds since the scene was built.
    static inline float time = 0;
    // The same in double precision, for waits that must not drift.
    static inline double timeAsDouble = 0;
    // How fast game time runs: 1 normal, 2 twice as fast, 0 paused.
    static inline float timeScale = 1;
    // Frames ticked since the scene was built.
    static inline long frameCount = 0;

    static void Reset() {
        deltaTime = unscaledDeltaTime = time = 0;
        timeAsDouble = 0;
        timeScale = 1;
        frameCount = 0;
    }
};

} // namespace talom::engine
