/*
 * Turns the glass's offset from the card by a small angle each frame, which keeps its distance,
 * and resets its own rotation.
 */
#include "game/presentation/MagnifyingGlass.h"

#include "engine/core/Time.h"

#include <cmath>

namespace talom::game {

void MagnifyingGlass::Update() {
    if (!cardSprite) return;
    const engine::Vec2 centre = cardSprite->transform().position();
    const engine::Vec2 at = transform().position();
    // At 250 degrees a second, a 0.02 s frame turns it 5 degrees.
    const float radians = speed * engine::Time::deltaTime * 3.14159265358979f / 180.f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    const float dx = at.x - centre.x;
    const float dy = at.y - centre.y;
    transform().SetPosition({centre.x + dx * c - dy * s, centre.y + dx * s + dy * c});
    transform().localRotation = 0;
}

} // namespace talom::game
