#pragma once
// The sell area's target at the trader: half the card's price for the card.
#include "game/encounter/TargetArea.h"

namespace talom::game {

class SellPanel;

class TargetSell : public TargetArea {
  public:
    SellPanel* sellArea = nullptr;

    void Update() override;
    void Sell();

  protected:
    DropPanel* Panel() const override;
};

} // namespace talom::game
