/*
 * Implements the slot handling that the backpack and home storage share. The slots hold the cards
 * themselves: lists and counts are gathered by walking them on each call, so there is no separate
 * total to keep in step, only the label to refresh. Derived panels supply SlotCount, Disable and,
 * if needed, OnCardStored.
 */
#include "game/inventory/SlotPanel.h"

#include "game/data/Utils.h"
#include "game/inventory/BackpackSlot.h"
#include "game/presentation/AudioManager.h"
#include "game/screens/GameManager.h"

#include <string>

namespace talom::game {

using namespace engine;

void SlotPanel::Awake() {
    if (!anim) anim = GetComponent<Animator>();
    if (!audioSource) audioSource = GetComponent<AudioSource>();
}

void SlotPanel::ShowOpened() {
    PlayAudio(open, 0.2f, 1);
    _UpdateItemCount();
    if (scrollRect) scrollRect->SetVerticalNormalizedPosition(1);
}

// Null when there is no parent, no child at the index or no slot component on it, so callers test
// the result before use.
BackpackSlot* SlotPanel::Slot(int index) const {
    if (!verticalPanel) return nullptr;
    GameObject* child = verticalPanel->GetChild(index);
    return child ? child->GetComponent<BackpackSlot>() : nullptr;
}

bool SlotPanel::AddCardToSlot(const CardPtr& card) {
    for (int i = 0; i < SlotCount(); ++i) {
        BackpackSlot* slot = Slot(i);
        if (!slot || slot->Card()) continue;
        slot->SetCard(card);
        PlayAudio(store, 1, 1);
        OnCardStored();
        _UpdateItemCount();
        return true;
    }
    // A full panel that is hidden refuses silently; the sound, the sliding text and the shake are
    // for a panel on show.
    if (!gameObject()->activeInHierarchy()) return false;
    if (AudioManager::Instance) AudioManager::Instance->PlayUIInvalid();
    if (GameManager* gm = GameManager::Instance.get()) {
        gm->SpawnSlidingText(gameObject(), "Full", GameManager::Red(), 100, 100);
        gm->Shake(gameObject(), 100, 2, 0.5f);
    }
    return false;
}

void SlotPanel::FillSlots(CardList cards) {
    for (int i = 0; i < SlotCount(); ++i)
        if (BackpackSlot* slot = Slot(i)) slot->RemoveCard();
    // Shuffling comes before the cut at SlotCount(), so with 12 cards and 10 slots the two left
    // out depend on the shuffle, not on the list's order.
    Utils::Shuffle(cards);
    // A saved panel never holds more than its slots; anything past them stays out.
    for (std::size_t i = 0; i < cards.size() && static_cast<int>(i) < SlotCount(); ++i)
        if (BackpackSlot* slot = Slot(static_cast<int>(i))) slot->SetCard(cards[i]);
}

CardList SlotPanel::GetCards() const {
    CardList out;
    for (int i = 0; i < SlotCount(); ++i)
        if (BackpackSlot* slot = Slot(i); slot && slot->Card()) out.push_back(slot->Card());
    return out;
}

int SlotPanel::GetCardsCount() const {
    int count = 0;
    for (int i = 0; i < SlotCount(); ++i)
        if (BackpackSlot* slot = Slot(i); slot && slot->Card()) ++count;
    return count;
}

void SlotPanel::_UpdateItemCount() {
    if (textItems)
        textItems->text = "Items: " + std::to_string(GetCardsCount()) + "/" + std::to_string(SlotCount());
}

void SlotPanel::PlayAudio(const AudioClip& clip, float volume, float pitch) {
    if (audioSource) audioSource->Play(clip, volume, pitch);
}

void SlotPanel::SlideOut() {
    // Without a "SlideOut" state there is no animation whose end could call Disable, so it is
    // called directly.
    if (anim && anim->HasState("SlideOut"))
        anim->Play("SlideOut");
    else
        Disable();
    PlayAudio(close, 0.1f, 1);
}

} // namespace talom::game
