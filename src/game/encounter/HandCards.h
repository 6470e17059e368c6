#pragma once
// The player's hand: at most seven cards fanned along the bottom of the screen.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Static.h"
#include "game/data/SOCard.h"
#include "game/encounter/CardHand.h"

#include <functional>
#include <vector>

namespace talom::game {

class Backpack;

// Draws from the backpack, takes loot and purchases, and keeps the fan tidy.
class HandCards : public engine::Component {
  public:
    // Removes that card from the hand.
    static inline engine::Port<void(CardHand*)> Discard;
    // Adds a copy of the card, flying in from a screen point; false when the hand is full.
    static inline engine::Port<bool(CardPtr, engine::Vec2)> AddToHand;
    // True when the hand holds seven cards.
    static inline engine::Port<bool()> IsHandMax;
    // The hand's card views, left to right.
    static inline engine::Port<std::vector<engine::RectTransform*>()> Cards;
    // The "hand is full" feedback.
    static inline engine::Port<void()> Shake;
    // Fades every card out and empties the hand.
    static inline engine::Port<void()> Clear;
    // True while no hand card is moving into place; drawing, adding and picking up wait for it.
    static inline bool allowDraw = false;
    // The card held by the pointer; emptied at the end of the frame it is released in.
    static inline engine::Handle<CardHand> cardDragging;

    // A hand card turns about a point a quarter up from its bottom edge, so one resting at
    // the bottom of the screen shows its upper three quarters.
    static constexpr float CARD_PIVOT_Y = 0.25f;

    // The run's backpack, where drawn cards come from.
    Backpack* backpack = nullptr;
    // Where a drawn card flies in from.
    engine::RectTransform* drawArea = nullptr;
    // Parent of the hand's card views; its position is the centre of the fan.
    engine::RectTransform* cardsArea = nullptr;
    // The hand, left to right (always the children of cardsArea, in order).
    std::vector<engine::RectTransform*> cards;
    // Spacing of the fan: a ninth of the screen width once the hand has started.
    int distance = 30;
    // Where the next card view is made, right of the hand area: cards times distance.
    float lastCardPos = 0;
    // The card view template, taken from the run coordinator.
    std::function<engine::GameObject*(engine::GameObject*)> cardTemplate;

    void OnEnable() override;
    void OnDisable() override;

    // Draws `count` cards from the backpack, one after another as each lands.
    void DrawCards(int count);
    // Adds a copy of `card` to the hand, flying in from `from`.
    bool AddCard(const CardPtr& card, engine::Vec2 from);
    // Spreads the fan after a card joined; the new last card flies in from `from`.
    void RepositionCards(engine::Vec3 from);
    // Takes a card out of the hand and closes the gap.
    void DiscardCard(CardHand* card);
    void DiscardCard(int index);
    // Leans the cards of the fan, the outer ones most.
    void RotateCards();
    bool IsHandMaxed() const;
    // True when some hand card is exactly of kind T.
    template <class T> bool Has() const;
    // Discards the first hand card of exact kind T, if any.
    template <class T> void RemoveCardType();

  private:
    engine::Routine StartRoutine();
    engine::Routine DrawRoutine(int count);
    void DrawCard();
    std::vector<engine::RectTransform*> _GetHandCards() const { return cards; }
    void _Shake();
    void _Clear();
    CardHand* HandCardAt(std::size_t index) const;
    static void RestOnQuarterPivot(engine::RectTransform& rect);
    int HalfDistance() const { return distance / 2; }
    static inline const bool staticsRegistered = (engine::StaticRegistry::Register([] {
                                                      allowDraw = false;
                                                      cardDragging = nullptr;
                                                  }),
                                                  true);
};

template <class T> bool HandCards::Has() const {
    for (std::size_t i = 0; i < cards.size(); ++i) {
        CardHand* card = HandCardAt(i);
        if (card && card->data && card->data->template Is<T>()) return true;
    }
    return false;
}

template <class T> void HandCards::RemoveCardType() {
    for (std::size_t i = 0; i < cards.size(); ++i) {
        CardHand* card = HandCardAt(i);
        if (card && card->data && card->data->template Is<T>()) {
            DiscardCard(card);
            return;
        }
    }
}

} // namespace talom::game
