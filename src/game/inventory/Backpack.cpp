/*
 * Moves cards between the backpack's slots, the hand and the saved deck, using the slot handling
 * of SlotPanel. OnEnable points the static ports at this instance, so other code reaches the panel
 * enabled last. Both GetCard and AddCard work from the first slot onward.
 */
#include "game/inventory/Backpack.h"

#include "game/data/Database.h"
#include "game/data/Lessons.h"
#include "game/encounter/HandCards.h"
#include "game/inventory/Trader.h"
#include "game/screens/Menu.h"

#include <utility>

namespace talom::game {

using namespace engine;

void Backpack::OnEnable() {
    AddCard = [this](CardPtr card) { return AddCardToSlot(card); };
    UpdateItemCount = [this] { _UpdateItemCount(); };
    // The handle is tested before use, so the port answers false once it no longer points at a
    // panel.
    Handle<Backpack> self(this);
    IsActive = [self] { return self && self->gameObject()->activeInHierarchy(); };
    ShowOpened();
}

void Backpack::OnCardStored() {
    Lessons::Notify(LessonMoment::BackpackAddToSlot);
}

void Backpack::SetCards(CardList cards) {
    FillSlots(std::move(cards));
}

void Backpack::LoadSaved() {
    if (Database::Instance) SetCards(Database::Instance->LoadDeck(CardsSource::Backpack));
}

CardPtr Backpack::GetCard() {
    for (int i = 0; i < MAX_SLOT; ++i) {
        BackpackSlot* slot = Slot(i);
        if (!slot || !slot->Card()) continue;
        // Copied before RemoveCard, because Card() returns a reference to the very member that
        // RemoveCard clears.
        CardPtr card = slot->Card();
        slot->RemoveCard();
        return card;
    }
    return nullptr;
}

void Backpack::StoreHandCards() {
    if (!HandCards::Cards) return;
    for (RectTransform* view : HandCards::Cards()) {
        if (!view) continue;
        if (CardHand* hand = view->gameObject()->GetComponent<CardHand>(); hand && hand->data)
            AddCardToSlot(hand->data);
    }
}

void Backpack::Disable() {
    // A running lesson takes precedence over an open trader, so the backpack button stays off too.
    if (Lessons::Running()) {
        if (Menu::DisableIconsExcept) Menu::DisableIconsExcept(MenuButton::None);
    } else if (Trader::IsActive && Trader::IsActive()) {
        // Back at the trader's counter: only the backpack button again.
        if (Menu::DisableIconsExcept) Menu::DisableIconsExcept(MenuButton::Backpack);
    } else if (Menu::EnableIcons) {
        Menu::EnableIcons();
    }
    gameObject()->SetActive(false);
}

} // namespace talom::game
