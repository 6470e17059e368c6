#pragma once
// The clinic's request: a first aid kit for a hand.
#include "game/home/ComCard.h"

namespace talom::game {

class ComFirstAidKit : public ComCard {
  public:
    ComFirstAidKit() : ComCard("COM-04", "HL-09") {}
};

} // namespace talom::game
