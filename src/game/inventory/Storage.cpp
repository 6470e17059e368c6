/*
 * Binds the shared slot panel to the storage ports and, on closing, brings the menu icons back
 * before hiding itself.
 */
#include "game/inventory/Storage.h"

#include "game/screens/Menu.h"

#include <utility>

namespace talom::game {

using namespace engine;

void Storage::OnEnable() {
    AddCard = [this](CardPtr card) { return AddCardToSlot(card); };
    UpdateItemCount = [this] { _UpdateItemCount(); };
    Handle<Storage> self(this);
    IsActive = [self] { return self && self->gameObject()->activeInHierarchy(); };
    ShowOpened();
}

void Storage::SetCards(CardList cards) {
    FillSlots(std::move(cards));
    // FillSlots leaves the label alone, so the count is refreshed here.
    _UpdateItemCount();
}

void Storage::Disable() {
    if (Menu::EnableIcons) Menu::EnableIcons();
    gameObject()->SetActive(false);
}

} // namespace talom::game
