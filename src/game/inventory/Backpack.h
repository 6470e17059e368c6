#pragma once
// The backpack: ten card slots the hand draws from and stores into.
#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/core/Static.h"
#include "engine/ui/Animator.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/data/SOCard.h"

namespace talom::game {

class BackpackSlot;

class Backpack : public engine::Component {
  public:
    static inline int MAX_SLOT = 10;
    // Stores a card in the first empty slot; false when all are full.
    static inline engine::Port<bool(CardPtr)> AddCard;
    // Whether the backpack bound last is showing now.
    static inline engine::Port<bool()> IsActive;
    // Refreshes the item count of the backpack bound last.
    static inline engine::Port<void()> UpdateItemCount;

    // Parent of the slots: its first MAX_SLOT children, in order.
    engine::GameObject* verticalPanel = nullptr;
    engine::ScrollRect* scrollRect = nullptr;
    engine::Text* textItems = nullptr;
    engine::AudioClip store;
    engine::AudioClip open;
    engine::AudioClip close;
    engine::Animator* anim = nullptr;
    engine::AudioSource* audioSource = nullptr;

    void Awake() override;
    void OnEnable() override;

    // Fills the slots with a shuffled list (the saved backpack).
    void SetCards(CardList cards);
    // Takes the card of the first filled slot; none when the backpack is empty.
    CardPtr GetCard();
    CardList GetCards() const;
    int GetCardsCount() const;
    // Stores the hand's cards (the hand keeps them too) as far as slots are free.
    void StoreHandCards();
    void SlideOut();
    // The end of "SlideOut".
    void Disable();
    template <class T> bool Has() const;
    template <class T> void RemoveCardType();

    BackpackSlot* Slot(int index) const;

  private:
    bool AddCardToSlot(const CardPtr& card);
    void _UpdateItemCount();
    void PlayAudio(const engine::AudioClip& clip, float volume, float pitch);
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
