#pragma once
// Zombie cards: hit points and damage rolled per dealt card, and the four variants.
#include "game/data/SOCard.h"

namespace talom::game {

// A zombie definition ("Z-..").
class SOZombie : public SOCardKind<SOZombie> {
  public:
    // Bounds of the rolled hit points and attack damage, both ends included.
    int minHP = 0;
    int maxHP = 0;
    int minDamage = 0;
    int maxDamage = 0;

    // A fresh roll of hit points between minHP and maxHP.
    int GetHP() const;
    // A fresh roll of damage between minDamage and maxDamage.
    int GetDamage() const;

    // The clown calls in a walker after every action.
    bool IsClown() const { return id == "Z-02"; }
    // The wretched gathers itself and then lands a heavy blow.
    bool IsWretched() const { return id == "Z-04"; }
    // The armoured zombie shrugs off bullets.
    bool IsArmoredZombie() const { return id == "Z-05"; }
    // The blobber bursts and melts everything on the board that is not a zombie.
    bool IsBlobber() const { return id == "Z-06"; }
};

} // namespace talom::game
