/*
 * Draws a trader's stock, lays it out as cards in the grid and runs the panel's opening and
 * closing. The cards pointer refers to the list inside data, so the stock outlives a closing and
 * is drawn again only after _ClearStocks has emptied it. Opening resets the closing flag, Close
 * sets it and starts the slide, and Disable hands control back to the menu and the GameManager.
 */
#include "game/inventory/Trader.h"

#include "game/data/Database.h"
#include "game/encounter/CardBoard.h"
#include "game/encounter/CardSlot.h"
#include "game/inventory/CardSlotTrader.h"
#include "game/presentation/AudioManager.h"
#include "game/screens/GameManager.h"
#include "game/screens/Menu.h"

namespace talom::game {

using namespace engine;

void Trader::PublishPorts() {
    ClearStocks.Publish(this, [this] { _ClearStocks(); });
    HasData.Publish(this, [this] { return data != nullptr; });
    // The first definition wins: once data is set, later calls change nothing.
    SetData.Publish(this, [this](std::shared_ptr<SOTrader> copy) {
        if (!data) data = std::move(copy);
    });
}

void Trader::Awake() {
    if (!anim) anim = GetComponent<Animator>();
}

void Trader::OnEnable() {
    IsActive.Publish(this, [this] { return gameObject()->activeInHierarchy(); });
    IsClosing.Publish(this, [this] { return closing && gameObject()->activeInHierarchy(); });
    closing = false;
    // The backpack stays at hand: a player who came with an empty hand takes from it what
    // they mean to sell.
    if (Menu::DisableIconsExcept) Menu::DisableIconsExcept(MenuButton::Backpack);
    if (AudioManager::Instance) AudioManager::Instance->PlayUISlide();
    // GetCards appends to the definition's list, so it is called only when no stock is left;
    // otherwise each reopening would add another batch.
    if (!HasStock() && data) {
        cards = &data->GetCards();
        SpawnCards();
    }
}

void Trader::SpawnCards() {
    if (!grid || !cards) return;
    GameManager* gm = GameManager::Instance;
    const auto& slots = grid->children();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        GameObject* slotObject = slots[i].get();
        // A stock shorter than the grid leaves the remaining places out of sight.
        slotObject->SetActive(i < cards->size());
        if (i >= cards->size()) continue;
        auto* slot = slotObject->GetComponent<CardSlot>();
        auto* labels = slotObject->GetComponent<CardSlotTrader>();
        if (!slot || !labels) continue;
        const auto& [card, units] = (*cards)[i];
        // The price goes first because SetStocks replaces it with "SOLD OUT" at zero units; in the
        // other order, a price of 30 would show "$30" on a sold-out slot.
        labels->SetPrice(card ? card->price : 0);
        labels->SetStocks(units);
        slot->RemoveCard();
        // A sold-out entry keeps its labels and no card, as after the last purchase.
        if (!card || units <= 0 || !gm || !gm->GetCardTemplate()) continue;
        GameObject* view = GameObject::Instantiate(gm->GetCardTemplate(), slotObject);
        auto* boardCard = view->GetComponent<CardBoard>();
        if (!boardCard) continue;
        // The view gets its own clone, separate from the card in the stock list.
        boardCard->SetData(card->Clone(), Card::Kind::Board, true);
        if (dressCard) dressCard(view);
        slot->SetCard(boardCard, true);
        view->SetAsFirstSibling();
    }
}

void Trader::_ClearStocks() {
    if (grid)
        for (const auto& child : grid->children())
            if (auto* slot = child->GetComponent<CardSlot>()) slot->RemoveCard();
    // The pointer stays set, but an empty list makes HasStock false, so the next opening draws
    // anew.
    if (cards) cards->clear();
}

void Trader::Close() {
    // Set before the slide starts, since the panel is still active while it moves and IsClosing
    // must already answer true.
    closing = true;
    if (anim) anim->Play("SlideOut");
    if (AudioManager::Instance) AudioManager::Instance->PlayUIButton();
}

void Trader::Disable() {
    if (Menu::EnableIcons) Menu::EnableIcons();
    if (GameManager::Instance) GameManager::Instance->ToggleTrader(nullptr);
}

void Trader::ShowSellInfo() {
    if (!GameManager::Instance || !Database::Instance) return;
    if (DialoguePtr info = Database::Instance->GetDialogue("D-08"))
        GameManager::Instance->ShowDialogue(info, {}, {});
}

} // namespace talom::game
