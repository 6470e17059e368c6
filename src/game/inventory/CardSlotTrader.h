#pragma once
// A trader stock slot's price and stock, as the board's slot tap reads them. The trader
// makes the concrete component.
#include "engine/core/Component.h"

namespace talom::game {

class CardSlotTrader : public engine::Component {
public:
    virtual int GetStocks() const = 0;
    virtual int GetPrice() const = 0;
    virtual void SetStocks(int stocks) = 0;
};

} // namespace talom::game
