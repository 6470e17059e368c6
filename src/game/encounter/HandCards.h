#pragma once
// The hand's ports and flags as the encounter reaches them. The hand itself fills them in.
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Static.h"
#include "game/data/SOCard.h"

#include <typeinfo>
#include <vector>

namespace talom::game {

class CardHand;

class HandCards {
public:
    // Adds a copy of the card to the hand, flying in from a point; false when full.
    static inline engine::Port<bool(CardPtr card, engine::Vec2 from)> AddToHand;
    // Removes a card from the hand.
    static inline engine::Port<void(CardHand*)> Discard;
    // True when the hand holds seven cards.
    static inline engine::Port<bool()> IsHandMax;
    // The hand's cards, left to right.
    static inline engine::Port<std::vector<CardHand*>()> Cards;
    // The feedback for a full hand.
    static inline engine::Port<void()> Shake;
    // Fades every hand card out and empties the hand.
    static inline engine::Port<void()> Clear;
    // Whether a hand card is of an exact kind, and discarding the first such card.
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
    // False while a hand card is moving into place: taps that add cards wait for it.
    static inline bool allowDraw = true;
    // The hand card held by the pointer, if any.
    static inline engine::Handle<CardHand> cardDragging;

private:
    static inline const bool registered = (engine::StaticRegistry::Register([] {
                                               allowDraw = true;
                                               cardDragging = nullptr;
                                           }),
                                           true);
};

} // namespace talom::game
