#pragma once
// Explosives: thrown once, through the use area.
#include "game/data/SOCard.h"

namespace talom::game {

// An explosive ("WE-..").
class SOWeaponExplosive : public SOCardKind<SOWeaponExplosive> {
  public:
    // Damage of the blast.
    int damage = 0;
};

} // namespace talom::game
