/*
 * Rolls hit points and damage anew on every call, so a caller needing a stable value keeps the
 * result.
 */
#include "game/data/SOZombie.h"

#include "engine/platform/Random.h"

namespace talom::game {

int SOZombie::GetHP() const {
    return engine::Random::Range(minHP, maxHP + 1);
}

int SOZombie::GetDamage() const {
    return engine::Random::Range(minDamage, maxDamage + 1);
}

} // namespace talom::game
