#pragma once
// Melee weapons: damage per hit and a number of uses.
#include "game/data/SOCard.h"

namespace talom::game {

// A melee weapon ("WM-..").
class SOWeaponMelee : public SOCardKind<SOWeaponMelee> {
  public:
    // Damage per hit.
    int damage = 0;
    // Uses when new.
    int durability = 0;
    // Uses left on this card.
    int currentDurability = 0;
};

} // namespace talom::game
