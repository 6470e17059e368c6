#pragma once
// Containers on the board: searched for one of their cards, some of them locked.
#include "game/data/SOCard.h"

namespace talom::game {

// A container ("S-..").
class SOSearchable : public SOCardKind<SOSearchable> {
  public:
    // Whether the lock has been rolled, and how it fell.
    enum class LockState { Unset = 0, Locked = 1, Unlocked = 2 };

    // The definitions a search can yield. Never empty in shipped content.
    CardList cards;
    // Whether this container can be locked at all.
    bool isLockable = false;
    // Added to spawnChance when a search decides whether anything is found.
    int spawnChanceBooster = 5;
    // Percentage chance of being locked.
    int lockChance = 0;

    // Rolls the lock on the first question (lockable containers only); stable afterwards.
    bool IsLocked();
    // A card from the container, uniformly at random; none when it is empty.
    CardPtr GetCard() const;
    // Opened with a toolbox: unlocked, and the next search always finds something.
    void Unlock();
    // The rolled state, for views that show the padlock.
    LockState GetLockState() const { return lockState; }

  private:
    LockState lockState = LockState::Unset;
    bool isLocked = false;
};

} // namespace talom::game
