#pragma once
// The syringe: restores action value.
#include "game/data/SOCard.h"

namespace talom::game {

// The one syringe of the catalogue ("SYR-..").
class SOSyringe : public SOCardKind<SOSyringe> {
  public:
    // Action value restored.
    int amount = 0;
};

} // namespace talom::game
