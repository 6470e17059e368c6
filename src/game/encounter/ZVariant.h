#pragma once
// The base of the zombie variants that act after every settled player action.
#include "engine/core/Component.h"

namespace talom::game {

class CardBoard;

// Listens on the board's action list while active.
class ZVariant : public engine::Component {
  public:
    void OnEnable() override;
    void OnDisable() override;

  protected:
    // What the variant does after each action.
    virtual void OnAction() = 0;
    // Stops listening before the card goes.
    void StopListening();
    // The board card of the same view.
    CardBoard* OwnCard() const;
};

} // namespace talom::game
