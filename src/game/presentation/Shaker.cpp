/*
 * Moves the object around its rest position along sine waves of game time. Begin only enables the
 * component; Update then does the moving, adds up the time and requests another frame, until the
 * duration has passed and the object is put back.
 */
#include "game/presentation/Shaker.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/platform/Random.h"

#include <cmath>

namespace talom::game {

void Shaker::Awake() {
    x = transform().localPosition.x;
    y = transform().localPosition.y;
    SetEnabled(false);
}

void Shaker::Begin(float newSpeed, float newAmount, float newDuration) {
    speed = newSpeed;
    amount = newAmount;
    duration = newDuration;
    Begin();
}

void Shaker::Begin() {
    SetEnabled(true);
}

void Shaker::Update() {
    float t = engine::Time::time;
    // The vertical jitter changes sign at random from frame to frame.
    float sign = engine::Random::Range(0, 2) == 1 ? 1.f : -1.f;
    transform().localPosition = {x + std::sin(t * speed) * amount, y + std::sin(sign * t * speed) * amount,
                                 0};
    // Tested before this frame's time is added, so the shake ends on the first update that finds
    // more than the duration counted.
    if (timePassed > duration) {
        transform().localPosition = {x, y, 0};
        timePassed = 0;
        if (!dontAutoDestroy) {
            SetEnabled(false);
            engine::GameObject::Destroy(this);
            return;
        }
    }
    timePassed += engine::Time::deltaTime;
    engine::Engine::Current()->RequestFrame();
}

} // namespace talom::game
