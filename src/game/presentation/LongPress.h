#pragma once
// A press held still on a card for a moment: the player wants to read the card, not play it.
#include "engine/core/Math.h"

namespace talom::game {

class LongPress {
  public:
    // How long a press must be held (real seconds, at any animation speed), and how far it may
    // wander (canvas units), to inspect.
    static constexpr float SECONDS = 0.4f;
    static constexpr float STILL_DISTANCE = 24.0f;
    // A press held over a few frames at least: a tap in a sped-up game (many steps in one
    // frame) is never a long press.
    static constexpr long MIN_FRAMES = 6;

    // The pointer went down on the card.
    void Begin(engine::Vec2 at);
    // The press ended or was taken over by something else.
    void End() { pressing = false; }
    // Called once a frame: true once, in the frame the press has been held still long
    // enough. A press that moves away or lets go never comes due.
    bool Due();
    bool Pending() const { return pressing; }

  private:
    bool pressing = false;
    float held = 0;
    long sinceTick = 0;
    engine::Vec2 at;
};

} // namespace talom::game
