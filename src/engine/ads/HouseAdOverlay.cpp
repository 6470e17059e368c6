/*
 * Runs delayed callbacks as coroutines; Wait takes its arguments by value, so they outlive the
 * call to After.
 */
#include "engine/ads/HouseAdOverlay.h"

namespace talom::engine {

void HouseAdOverlay::After(float seconds, std::function<void()> then) {
    StartCoroutine(Wait(seconds, std::move(then)));
}

Routine HouseAdOverlay::Wait(float seconds, std::function<void()> then) {
    co_await WaitSeconds(seconds);
    if (then) then();
}

} // namespace talom::engine
