#pragma once
// The face effects of a card: zombie faces breathe, the clown's face ripples, hits flash.
#include "engine/core/Component.h"
#include "engine/ui/Image.h"

namespace talom::game {

class Card;

// Switches shader keywords on the card's own picture materials.
class CardEffects : public engine::Component {
  public:
    engine::Image* background = nullptr;
    engine::Image* face = nullptr;
    engine::Image* border = nullptr;
    // The card whose effects these are, given by Enable.
    Card* card = nullptr;

    static constexpr const char* FISHEYE = "FISHEYE_ON";
    static constexpr const char* FISHEYE_AMOUNT = "_FishEyeUvAmount";
    static constexpr const char* ROUNDWAVE = "ROUNDWAVEUV_ON";
    static constexpr const char* HIT = "HITEFFECT_ON";
    // The ripple's own clock: the clown's rings move with its breath, at the breath's turns.
    static constexpr const char* ROUNDWAVE_TIME = "_RoundWaveTime";

    // Starts the effects of the card's kind (zombies only).
    void Enable(Card* target);
    // Flashes the face three times (0.3 s).
    void Hit();
    // Switches every effect off.
    void DisableAll();

  private:
    void ZombieBreath();
    void Breathe(float duration, float depth, bool outward);
    engine::Routine Flash();
};

} // namespace talom::game
