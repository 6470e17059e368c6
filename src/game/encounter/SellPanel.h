#pragma once
// The sell area's ports as the run coordinator reaches them. The drop areas fill them in.
#include "engine/core/Static.h"

namespace talom::game {

class SellPanel {
public:
    // Plays the panel's "Hide"; its end deactivates the panel.
    static inline engine::Port<void()> Hide;
    // Shows "Sell for $price".
    static inline engine::Port<void(int)> SetSellPrice;
};

} // namespace talom::game
