#include "game/inventory/CardSlotTrader.h"

#include "game/data/Utils.h"

#include <charconv>
#include <string>

namespace talom::game {

namespace {

// A whole number written in a label; 0 for none (or one too large to be a price).
int ParseWhole(const std::string& digits) {
    int value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    (void)end;
    return error == std::errc() ? value : 0;
}

} // namespace

int CardSlotTrader::GetPrice() const {
    return price ? ParseWhole(Utils::GetNumbers(price->text)) : 0;
}

void CardSlotTrader::SetPrice(int value) {
    if (!price) return;
    price->text = "$" + std::to_string(value);
    price->color = priceColour;
}

int CardSlotTrader::GetStocks() const {
    return stocks ? ParseWhole(stocks->text) : 0;
}

void CardSlotTrader::SetStocks(int value) {
    if (value == 0 && price) {
        price->text = "SOLD OUT";
        price->color = soldOutColour;
    }
    if (stocks) stocks->text = std::to_string(value);
}

} // namespace talom::game
