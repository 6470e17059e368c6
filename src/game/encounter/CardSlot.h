#pragma once
// One place on the board (or in the trader's stock) that holds at most one card.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"

namespace talom::game {

class CardBoard;

// Turns the player's tap into the card's action: flip, loot, buy, search, pocket, trade.
class CardSlot : public engine::Component {
  public:
    // Drawn over the slot while a dragged card targets it.
    engine::Image* highlight = nullptr;
    engine::Handle<CardBoard> cardBoard;
    // The slot belongs to the trader's stock grid.
    bool isTrader = false;

    void SetCard(CardBoard* card, bool trader);
    // The held card; none when empty or when its view is going away.
    CardBoard* GetCard() const;
    void Highlight(bool val);
    void Tap();
    // Destroys the held card's view at once and empties the slot.
    void RemoveCard();
    void OnDisable() override;

  private:
    void TapFaceUp(CardBoard* card);
    bool TapLootable(CardBoard* card);
    void TapContainer(CardBoard* card);
    void TapMoney(CardBoard* card);
};

} // namespace talom::game
