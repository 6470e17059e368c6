#pragma once
// Home storage's ports as the hand, the drop target and the slots reach them. The storage
// panel fills them in.
#include "engine/core/Static.h"
#include "game/data/SOCard.h"

namespace talom::game {

class Storage {
public:
    // Stores a card in the first empty storage slot; false when all are full.
    static inline engine::Port<bool(CardPtr)> AddCard;
    // Whether the storage panel is showing.
    static inline engine::Port<bool()> IsActive;
    // Refreshes the storage's item count.
    static inline engine::Port<void()> UpdateItemCount;
};

} // namespace talom::game
