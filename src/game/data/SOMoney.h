#pragma once
// Money found on the board; the amount is rolled once per card.
#include "game/data/SOCard.h"

namespace talom::game {

// The one money card of the catalogue ("MNY-..").
class SOMoney : public SOCardKind<SOMoney> {
  public:
    // Bounds of the rolled amount, both included.
    int minAmount = 5;
    int maxAmount = 50;

    // The money on this card: rolled on the first question, the same afterwards.
    int GetAmount();
    // Raises both bounds by `amount`; the next GetAmount rolls again in the new range.
    void IncreaseAmount(int amount);

  private:
    // The rolled value; 0 means not rolled yet.
    int amount = 0;
};

} // namespace talom::game
