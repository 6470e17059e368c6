#pragma once
// Healing cards: food, water and medicine.
#include "game/data/SOCard.h"

namespace talom::game {

// A healing card ("HL-..").
class SOHeal : public SOCardKind<SOHeal> {
  public:
    // Hit points restored.
    int amount = 0;
};

} // namespace talom::game
