#pragma once
// The stranded doctor's request: a syringe for a test on a zombie.
#include "game/home/ComCard.h"

namespace talom::game {

class ComZombject : public ComCard {
  public:
    ComZombject() : ComCard("COM-01", "SYR-01") {}
};

} // namespace talom::game
