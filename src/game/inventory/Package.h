#pragma once
// The supply package: the parcel the radio requests deliver cards in. A tap puts its cards
// into the hand, one after the other, when the hand has room for all of them.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"
#include "game/data/SOCard.h"

namespace talom::game {

class Package : public engine::Component {
  public:
    // The dialogue shown when more cards arrived than a hand can hold.
    static constexpr const char* TOO_MANY_DIALOGUE = "D-07";

    // Tells how many cards wait (optional).
    engine::Text* countText = nullptr;

    // The cards waiting, in delivery order.
    const CardList& Cards() const { return cards; }
    // Replaces the waiting cards (and shows the package).
    void Cards(CardList value) { SetCards(std::move(value)); }
    // Takes the list as its own and shows the package.
    void SetCards(CardList value);
    // A tap on the package.
    void Tap();
    // Set while the cards are flying into the hand.
    bool Tapped() const { return tapped; }

    void OnDisable() override;
    // Home is being left: the cards not yet in the hand stay in the package for the next
    // visit, the ones in the hand go with it.
    void StopDelivery();

  private:
    engine::Routine Deliver();
    void ShowCount();
    CardList cards;
    bool tapped = false;
};

} // namespace talom::game
