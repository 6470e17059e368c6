#pragma once
// The backpack: ten card slots the hand draws from and stores into.
#include "engine/core/Static.h"
#include "game/inventory/SlotPanel.h"

namespace talom::game {

class Backpack : public SlotPanel {
  public:
    static inline int MAX_SLOT = 10;
    // Stores a card in the first empty slot; false when all are full.
    static inline engine::Port<bool(CardPtr)> AddCard;
    // Whether the backpack bound last is showing now.
    static inline engine::Port<bool()> IsActive;
    // Refreshes the item count of the backpack bound last.
    static inline engine::Port<void()> UpdateItemCount;

    // Binds the backpack ports to this backpack and shows it.
    void OnEnable() override;

    // Fills the slots with a shuffled list (the saved backpack).
    void SetCards(CardList cards);
    // Fills the slots with the save's backpack, shuffled (nothing without a database).
    void LoadSaved();
    // Takes the card of the first filled slot; none when the backpack is empty.
    CardPtr GetCard();
    // Stores the hand's cards (the hand keeps them too) as far as slots are free.
    void StoreHandCards();
    // The end of "SlideOut".
    void Disable() override;
    template <class T> bool Has() const;
    template <class T> void RemoveCardType();

  protected:
    int SlotCount() const override { return MAX_SLOT; }
    // The tutorial waits for the first stored card.
    void OnCardStored() override;
};

} // namespace talom::game

#include "game/inventory/BackpackSlot.h"

namespace talom::game {

template <class T> bool Backpack::Has() const {
    for (int i = 0; i < MAX_SLOT; ++i)
        if (BackpackSlot* slot = Slot(i); slot && slot->Card() && slot->Card()->template Is<T>()) return true;
    return false;
}

template <class T> void Backpack::RemoveCardType() {
    for (int i = 0; i < MAX_SLOT; ++i)
        if (BackpackSlot* slot = Slot(i); slot && slot->Card() && slot->Card()->template Is<T>()) {
            slot->RemoveCard();
            return;
        }
}

} // namespace talom::game
