#include "game/inventory/Backpack.h"

#include "game/data/Utils.h"
#include "game/encounter/HandCards.h"
#include "game/presentation/AudioManager.h"
#include "game/screens/GameManager.h"
#include "game/screens/Menu.h"
#include "game/tutorial/Tutorial.h"

#include <string>

namespace talom::game {

using namespace engine;

void Backpack::Awake() {
    if (!anim) anim = GetComponent<Animator>();
    if (!audioSource) audioSource = GetComponent<AudioSource>();
}

void Backpack::OnEnable() {
    AddCard = [this](CardPtr card) { return AddCardToSlot(card); };
    UpdateItemCount = [this] { _UpdateItemCount(); };
    Handle<Backpack> self(this);
    IsActive = [self] { return self && self->gameObject()->activeInHierarchy(); };
    PlayAudio(open, 0.2f, 1);
    _UpdateItemCount();
    if (scrollRect) scrollRect->SetVerticalNormalizedPosition(1);
}

BackpackSlot* Backpack::Slot(int index) const {
    if (!verticalPanel) return nullptr;
    GameObject* child = verticalPanel->GetChild(index);
    return child ? child->GetComponent<BackpackSlot>() : nullptr;
}

bool Backpack::AddCardToSlot(const CardPtr& card) {
    for (int i = 0; i < MAX_SLOT; ++i) {
        BackpackSlot* slot = Slot(i);
        if (!slot || slot->Card()) continue;
        slot->SetCard(card);
        PlayAudio(store, 1, 1);
        if (Tutorial::OnBackpackAddToSlot) Tutorial::OnBackpackAddToSlot();
        _UpdateItemCount();
        return true;
    }
    if (!gameObject()->activeInHierarchy()) return false;
    if (AudioManager::Instance) AudioManager::Instance->PlayUIInvalid();
    if (GameManager* gm = GameManager::Instance.get()) {
        gm->SpawnSlidingText(gameObject(), "Full", GameManager::Red(), 100, 100);
        gm->Shake(gameObject(), 100, 2, 0.5f);
    }
    return false;
}

void Backpack::SetCards(CardList cards) {
    for (int i = 0; i < MAX_SLOT; ++i)
        if (BackpackSlot* slot = Slot(i)) slot->RemoveCard();
    Utils::Shuffle(cards);
    // A saved backpack never holds more than its slots; anything past them stays out.
    for (std::size_t i = 0; i < cards.size() && static_cast<int>(i) < MAX_SLOT; ++i)
        if (BackpackSlot* slot = Slot(static_cast<int>(i))) slot->SetCard(cards[i]);
}

CardPtr Backpack::GetCard() {
    for (int i = 0; i < MAX_SLOT; ++i) {
        BackpackSlot* slot = Slot(i);
        if (!slot || !slot->Card()) continue;
        CardPtr card = slot->Card();
        slot->RemoveCard();
        return card;
    }
    return nullptr;
}

CardList Backpack::GetCards() const {
    CardList out;
    for (int i = 0; i < MAX_SLOT; ++i)
        if (BackpackSlot* slot = Slot(i); slot && slot->Card()) out.push_back(slot->Card());
    return out;
}

int Backpack::GetCardsCount() const {
    int count = 0;
    for (int i = 0; i < MAX_SLOT; ++i)
        if (BackpackSlot* slot = Slot(i); slot && slot->Card()) ++count;
    return count;
}

void Backpack::StoreHandCards() {
    if (!HandCards::Cards) return;
    for (RectTransform* view : HandCards::Cards()) {
        if (!view) continue;
        if (CardHand* hand = view->gameObject()->GetComponent<CardHand>(); hand && hand->data)
            AddCardToSlot(hand->data);
    }
}

void Backpack::_UpdateItemCount() {
    if (textItems)
        textItems->text = "Items: " + std::to_string(GetCardsCount()) + "/" + std::to_string(MAX_SLOT);
}

void Backpack::PlayAudio(const AudioClip& clip, float volume, float pitch) {
    if (!audioSource) return;
    audioSource->Play(clip, volume, pitch);
}

void Backpack::SlideOut() {
    if (anim && anim->HasState("SlideOut"))
        anim->Play("SlideOut");
    else
        Disable();
    PlayAudio(close, 0.1f, 1);
}

void Backpack::Disable() {
    if (Tutorial::ToggleBackpack) {
        if (Menu::DisableIconsExcept) Menu::DisableIconsExcept(MenuButton::None);
    } else if (Menu::EnableIcons) {
        Menu::EnableIcons();
    }
    gameObject()->SetActive(false);
}

} // namespace talom::game
