/*
 * Settles a container's lock with a single roll, which Unlock overrides, and picks its cards at
 * random.
 */
#include "game/data/SOSearchable.h"

#include "engine/platform/Random.h"

namespace talom::game {

bool SOSearchable::IsLocked() {
    if (isLockable && lockState == LockState::Unset) {
        int roll = engine::Random::Range(1, 101);
        // With lockChance 30, rolls 1 to 30 lock it; with 0, none does.
        isLocked = lockChance >= roll;
    }
    lockState = isLocked ? LockState::Locked : LockState::Unlocked;
    return isLocked;
}

CardPtr SOSearchable::GetCard() const {
    if (cards.empty()) return nullptr;
    return cards[engine::Random::Range(0, static_cast<int>(cards.size()))];
}

void SOSearchable::Unlock() {
    lockState = LockState::Unlocked;
    isLocked = false;
    spawnChanceBooster = 100;
}

} // namespace talom::game
