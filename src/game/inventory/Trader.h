#pragma once
// The trader panel's ports as the run coordinator and the exit reach them. The trader fills
// them in.
#include "engine/core/Static.h"
#include "game/data/SOTrader.h"

namespace talom::game {

class Trader {
public:
    static inline engine::Port<bool()> IsActive;
    // Empties the trader's stock.
    static inline engine::Port<void()> ClearStocks;
    // True once the panel holds its trader card's data.
    static inline engine::Port<bool()> HasData;
    // Gives the panel (a copy of) its trader card's data.
    static inline engine::Port<void(std::shared_ptr<SOTrader>)> SetData;
};

} // namespace talom::game
