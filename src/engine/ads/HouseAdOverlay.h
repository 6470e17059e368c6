#pragma once
// The layer the house adverts are drawn on, above the game's screens; it also keeps the
// adverts' timers, so they run whatever screen is showing.
#include "engine/core/Component.h"

#include <functional>

namespace talom::engine {

class HouseAdOverlay : public Component {
  public:
    // Runs `then` after `seconds` of game time (never, if the overlay goes first).
    void After(float seconds, std::function<void()> then);

  private:
    Routine Wait(float seconds, std::function<void()> then);
};

} // namespace talom::engine
