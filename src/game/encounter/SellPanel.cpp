#include "game/encounter/SellPanel.h"

#include <string>

namespace talom::game {

void SellPanel::SetSellPrice(int price) {
    if (sellPrice) sellPrice->text = "Sell for <color=#FFCC9D>$" + std::to_string(price) + "</color>";
}

} // namespace talom::game
