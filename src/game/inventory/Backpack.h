#pragma once
// The backpack's ports as the run coordinator and the exit reach them. The backpack
// panel fills them in.
#include "engine/core/Static.h"
#include "game/data/SOCard.h"

#include <typeinfo>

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
    // Whether a card of an exact kind is in the backpack, and taking the first such card out.
    static inline engine::Port<bool(const std::type_info&)> HasKind;
    static inline engine::Port<void(const std::type_info&)> RemoveKind;

    template <class T>
    static bool Has() {
        return HasKind && HasKind(typeid(T));
    }
    template <class T>
    static void RemoveCardType() {
        if (RemoveKind) RemoveKind(typeid(T));
    }
};

} // namespace talom::game
