/*
 * Rolls the money on first request and keeps it until the bounds rise; 5 to 50 raised by 10
 * becomes 15 to 60.
 */
#include "game/data/SOMoney.h"

#include "engine/platform/Random.h"

namespace talom::game {

int SOMoney::GetAmount() {
    if (amount != 0) return amount;
    amount = engine::Random::Range(minAmount, maxAmount + 1);
    return amount;
}

void SOMoney::IncreaseAmount(int amount) {
    minAmount += amount;
    maxAmount += amount;
    this->amount = 0;
}

} // namespace talom::game
