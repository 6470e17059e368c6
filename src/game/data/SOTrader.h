#pragma once
// The trader card dealt at a trader location, and what it stocks.
#include "game/data/SOHeal.h"
#include "game/data/SOSyringe.h"
#include "game/data/SOToolBox.h"
#include "game/data/SOWeaponMelee.h"
#include "game/data/SOWeaponRange.h"

#include <utility>

namespace talom::game {

// The trader ("TR-.."); not part of the catalogue's lookup.
class SOTrader : public SOCardKind<SOTrader> {
  public:
    // What the trader can stock.
    std::vector<std::shared_ptr<SOWeaponMelee>> melees;
    std::vector<std::shared_ptr<SOWeaponRange>> ranges;
    std::vector<std::shared_ptr<SOHeal>> heals;
    std::shared_ptr<SOSyringe> syringe;
    std::shared_ptr<SOToolBox> toolbox;
    // How many different melee, ranged and healing cards a stock holds, and how many
    // units of the syringe and the toolbox.
    int maxMelee = 3;
    int maxRange = 2;
    int maxHeals = 2;
    int maxSyringe = 1;
    int maxToolBox = 1;

    // The stock of the current visit: a card copy and its number of units.
    // Filled by the trader's stock building (GetCards, written with the trader screen).
    std::vector<std::pair<CardPtr, int>> cards;
};

} // namespace talom::game
