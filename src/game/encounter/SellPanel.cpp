/*
 * Writes the price into the label with only the amount coloured, so 5 reads "Sell for $5".
 */
#include "game/encounter/SellPanel.h"

#include "engine/ui/Theme.h"

#include <string>

namespace talom::game {

void SellPanel::SetSellPrice(int price) {
    if (sellPrice)
        sellPrice->text =
            "Sell for " + engine::Theme::Coloured(engine::Theme::MONEY, "$" + std::to_string(price));
}

} // namespace talom::game
