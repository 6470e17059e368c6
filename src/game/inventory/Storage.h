#pragma once
// Home storage: ten card slots kept between runs, built like the backpack. Cards come in
// from the hand through the storage drop target and go back to the hand by a tap.
#include "engine/core/Static.h"
#include "game/inventory/SlotPanel.h"

namespace talom::game {

class Storage : public SlotPanel {
  public:
    static inline int MAX_SLOT = 10;
    // Stores a card in the first empty storage slot; false when all are full.
    static inline engine::Port<bool(CardPtr)> AddCard;
    // Whether the storage panel is showing.
    static inline engine::Port<bool()> IsActive;
    // Refreshes the storage's item count.
    static inline engine::Port<void()> UpdateItemCount;

    // Binds the storage ports to this panel and shows it (its slots are not named "BackpackSlot").
    void OnEnable() override;

    // Fills the slots with a shuffled list (the saved storage).
    void SetCards(CardList cards);
    // The end of "SlideOut": the menu comes back.
    void Disable() override;

  protected:
    int SlotCount() const override { return MAX_SLOT; }
};

} // namespace talom::game
