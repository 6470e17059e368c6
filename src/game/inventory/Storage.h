#pragma once
// Home storage: ten card slots kept between runs, built like the backpack. Cards come in
// from the hand through the storage drop target and go back to the hand by a tap.
#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/core/Static.h"
#include "engine/ui/Animator.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/data/SOCard.h"

namespace talom::game {

class BackpackSlot;

class Storage : public engine::Component {
public:
    static inline int MAX_SLOT = 10;
    // Stores a card in the first empty storage slot; false when all are full.
    static inline engine::Port<bool(CardPtr)> AddCard;
    // Whether the storage panel is showing.
    static inline engine::Port<bool()> IsActive;
    // Refreshes the storage's item count.
    static inline engine::Port<void()> UpdateItemCount;

    // Parent of the slots: its first MAX_SLOT children, in order (not named "BackpackSlot").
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

    // Fills the slots with a shuffled list (the saved storage).
    void SetCards(CardList cards);
    // The stored cards in slot order.
    CardList GetCards() const;
    int GetCardsCount() const;
    void SlideOut();
    // The end of "SlideOut": the menu comes back.
    void Disable();

    BackpackSlot* Slot(int index) const;

private:
    bool AddCardToSlot(const CardPtr& card);
    void _UpdateItemCount();
    void PlayAudio(const engine::AudioClip& clip, float volume, float pitch);
};

} // namespace talom::game
