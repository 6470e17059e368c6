#pragma once
// What the exit asks of home. Home fills it in.
#include "engine/core/Static.h"
#include "game/data/SOCard.h"

namespace talom::game {

class HomeManager {
public:
    static inline engine::Port<CardList()> GetStorageCards;
};

} // namespace talom::game
