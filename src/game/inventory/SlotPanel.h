#pragma once
// A panel of card slots (the backpack and home storage): the slots, their item count, the
// "Full" refusal and the slide-out. Each panel keeps its own ports and slot count.
#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/ui/Animator.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/data/SOCard.h"

namespace talom::game {

class BackpackSlot;

class SlotPanel : public engine::Component {
  public:
    // Parent of the slots: its first SlotCount() children, in order.
    engine::GameObject* verticalPanel = nullptr;
    engine::ScrollRect* scrollRect = nullptr;
    engine::Text* textItems = nullptr;
    engine::AudioClip store;
    engine::AudioClip open;
    engine::AudioClip close;
    engine::Animator* anim = nullptr;
    engine::AudioSource* audioSource = nullptr;

    void Awake() override;

    // The stored cards in slot order.
    CardList GetCards() const;
    int GetCardsCount() const;
    void SlideOut();
    // The end of "SlideOut".
    virtual void Disable() = 0;

    BackpackSlot* Slot(int index) const;

  protected:
    // How many slots the panel holds.
    virtual int SlotCount() const = 0;
    // Called after a card went into a slot, before the count is refreshed.
    virtual void OnCardStored() {}
    // The panel came up: the open sound, a fresh count and the list scrolled to the top.
    void ShowOpened();
    // Empties the slots and fills them with a shuffled list, as far as slots go.
    void FillSlots(CardList cards);
    bool AddCardToSlot(const CardPtr& card);
    void _UpdateItemCount();
    void PlayAudio(const engine::AudioClip& clip, float volume, float pitch);
};

} // namespace talom::game
