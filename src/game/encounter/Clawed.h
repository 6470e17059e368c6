#pragma once
// The claw marks shown over the screen when zombies strike.
#include "engine/audio/Audio.h"
#include "engine/core/Component.h"

#include <vector>

namespace talom::game {

class Clawed : public engine::Component {
  public:
    engine::AudioSource* hurt = nullptr;
    std::vector<engine::AudioClip> hurtSFX;

    void OnEnable() override;
    // Hides the overlay (the end of its animation).
    void Disable();
};

} // namespace talom::game
