#pragma once
// Ranged weapons: damage per shot and a magazine.
#include "game/data/SOCard.h"

namespace talom::game {

// A ranged weapon ("WR-..").
class SOWeaponRange : public SOCardKind<SOWeaponRange> {
  public:
    // Damage per shot.
    int damage = 0;
    // Magazine size.
    int ammo = 0;
    // Rounds left on this card.
    int currentAmmo = 0;
};

} // namespace talom::game
