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

    // One entry of a stock: a card copy and its number of units.
    using StockEntry = std::pair<CardPtr, int>;
    using Stock = std::vector<StockEntry>;

    // The stock of the current visit. Filled by GetCards (src/game/inventory/SOTrader.cpp).
    Stock cards;

    // Fills the stock (melee weapons, ranged weapons, heals, then the syringe and the
    // toolbox) and returns it: the same list object every time.
    Stock& GetCards();
    // True when some entry of `stock` holds a card with exactly this id.
    static bool Exist(const Stock& stock, const std::string& id);

  private:
    // Adds different cards of one list, as many as its kind's count, each with 2 to 5 units.
    template <class T> void AddCard(const std::vector<std::shared_ptr<T>>& list);
    // Adds the syringe and the toolbox with their own unit counts.
    void AddMisc();
};

} // namespace talom::game
