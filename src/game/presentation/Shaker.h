#pragma once
// Jitters its object around a rest position for a while.
#include "engine/core/Component.h"

namespace talom::game {

// A shake. Added at run time it removes itself after one shake and leaves its object
// exactly where it found it.
class Shaker : public engine::Component {
  public:
    // Angular speed of the jitter (radians per second of game time).
    float speed = 100;
    // Largest offset in canvas units.
    float amount = 2;
    // Length of one shake in seconds.
    float duration = 0.5f;
    // Keep the component after a shake (shakers placed by the scene builder).
    bool dontAutoDestroy = false;
    // Rest position, taken on creation.
    float x = 0, y = 0;
    // Time shaken so far.
    float timePassed = 0;

    void Awake() override;
    void Update() override;
    // Starts a shake with these values.
    void Begin(float newSpeed, float newAmount, float newDuration);
    // Starts a shake with the values it has.
    void Begin();
};

} // namespace talom::game
