#pragma once
// The hunter's request: a shotgun for a favour.
#include "game/home/ComCard.h"

namespace talom::game {

class ComShotgun : public ComCard {
  public:
    ComShotgun() : ComCard("COM-03", "WR-03") {}
};

} // namespace talom::game
