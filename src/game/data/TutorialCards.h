#pragma once
// The scripted waves of the tutorial location.
#include "game/data/SOCard.h"

namespace talom::game {

class TutorialCards {
  public:
    // The cards of a tutorial wave (1 to 9); nothing for any other wave. Altered cards
    // are copies; the rest are the catalogue's definitions.
    CardList GetWaveCards(int wave) const;
};

} // namespace talom::game
