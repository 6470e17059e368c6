#pragma once
// What the exit and the hand ask of home. Home fills it in.
#include "engine/core/Static.h"
#include "game/data/SOCard.h"

namespace talom::game {

class HomeManager {
public:
    static inline engine::Port<CardList()> GetStorageCards;
    // Shows or hides the storage drop target while a card is held.
    static inline engine::Port<void(bool)> ToggleStorageTargeter;
};

} // namespace talom::game
