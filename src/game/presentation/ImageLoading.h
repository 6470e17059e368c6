#pragma once
// The spinning loading image.
#include "engine/core/Component.h"

namespace talom::game {

class ImageLoading : public engine::Component {
  public:
    // Degrees per second, clockwise as the player sees it.
    int speed = 500;

    void Update() override;
};

} // namespace talom::game
