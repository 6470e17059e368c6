#pragma once
// A magnifying glass that circles over a card's picture without turning.
#include "engine/core/Component.h"

namespace talom::game {

class MagnifyingGlass : public engine::Component {
  public:
    // Degrees per second, counter-clockwise as the player sees it.
    float speed = 250;
    // What the glass circles around.
    engine::GameObject* cardSprite = nullptr;

    void Update() override;
};

} // namespace talom::game
