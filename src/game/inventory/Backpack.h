#pragma once
// The backpack's ports as the run coordinator and the exit reach them. The backpack
// panel fills them in.
#include "engine/core/Static.h"
#include "game/data/SOCard.h"

namespace talom::game {

class Backpack {
public:
    // Slots of the backpack.
    static constexpr int MAX_SLOT = 10;

    // Moves every hand card into the first free slots; the ones that do not fit are lost.
    static inline engine::Port<void()> StoreHandCards;
    static inline engine::Port<CardList()> GetCards;
    static inline engine::Port<int()> GetCardsCount;
    static inline engine::Port<void(CardList)> SetCards;
    // Slides the panel away.
    static inline engine::Port<void()> SlideOut;
    static inline engine::Port<bool()> IsActive;
};

} // namespace talom::game
