#pragma once
// The price and stock labels of one trader slot. The labels are the only store of both:
// the slot's tap reads them back when the player buys.
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace talom::game {

class CardSlotTrader : public engine::Component {
  public:
    // "$25", or "SOLD OUT" once nothing is left.
    engine::Text* price = nullptr;
    // The units left, as a plain number.
    engine::Text* stocks = nullptr;
    // The price label's colour, and its colour while it reads "SOLD OUT".
    engine::Colour priceColour = engine::Colour::White();
    engine::Colour soldOutColour = engine::Colour::White();

    // The price in whole money, read from the price label's digits (0 when it has none).
    int GetPrice() const;
    void SetPrice(int value);
    // The units left, read from the stock label (0 when it holds no number).
    int GetStocks() const;
    // Writes the units left; at 0 the price label reads "SOLD OUT".
    void SetStocks(int value);
};

} // namespace talom::game
