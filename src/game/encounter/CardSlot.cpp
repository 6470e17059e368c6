/*
 * Holds one card for a board place or a trader stock place and turns a tap into that card's
 * action. Tap flips a face-down card and stops there; a face-up card goes on to TapFaceUp, which
 * picks a handler by the kind of card data. Loot goes to the hand, containers open the search
 * panel, money goes to the purse and a trader card opens the counter. The handlers reach the hand,
 * purse and search panel through static hooks, and each hook is tested before it is called.
 */
#include "game/encounter/CardSlot.h"

#include "engine/ui/Theme.h"
#include "game/data/Lessons.h"
#include "game/data/SOMoney.h"
#include "game/data/SOSearchable.h"
#include "game/data/SOTrader.h"
#include "game/encounter/CardBoard.h"
#include "game/encounter/HandCards.h"
#include "game/encounter/SearchPanel.h"
#include "game/inventory/CardSlotTrader.h"
#include "game/inventory/MoneyPanel.h"
#include "game/inventory/Trader.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/CardAudio.h"
#include "game/screens/GameManager.h"

namespace talom::game {

using namespace engine;

// Only stores the new card: a card already held is not destroyed here, so RemoveCard has to come
// first if its view should go.
void CardSlot::SetCard(CardBoard* card, bool trader) {
    cardBoard = card;
    isTrader = trader;
}

// A destroyed view can linger for a while, so one marked as going away already counts as an empty
// slot.
CardBoard* CardSlot::GetCard() const {
    CardBoard* card = cardBoard.get();
    if (!card || card->gameObject()->IsDestroying()) return nullptr;
    return card;
}

void CardSlot::Highlight(bool val) {
    if (!highlight) return;
    highlight->color = val && GetCard() ? Theme::TARGETED : Theme::INVISIBLE;
}

void CardSlot::RemoveCard() {
    if (CardBoard* card = GetCard()) GameObject::Destroy(card->gameObject());
    cardBoard = nullptr;
}

// A board slot takes its card's view with it when disabled, while a trader slot keeps its stock
// for the next opening.
void CardSlot::OnDisable() {
    if (!isTrader)
        if (CardBoard* card = GetCard()) GameObject::Destroy(card->gameObject());
}

void CardSlot::Tap() {
    CardBoard* card = GetCard();
    if (!card || !HandCards::allowDraw) return;
    // The counter is sliding away: its stock is no longer for sale.
    if (isTrader && Trader::IsClosing && Trader::IsClosing()) return;
    if (AudioManager::Instance) AudioManager::Instance->PlayUIButton();
    if (!card->IsFaceUp()) {
        // The flip costs an action and the zombies already face up strike back; the card
        // being revealed is still face down now and does not strike.
        card->Flip();
        if (GameManager::Instance) GameManager::Instance->CheckActionDamage(true, true);
        return;
    }
    TapFaceUp(card);
}

void CardSlot::TapFaceUp(CardBoard* card) {
    const CardPtr& data = card->GetData();
    if (!data) return;
    if (Card::IsLootable(data)) {
        // A refused take ends here and skips the safety check below, since the board has not
        // changed.
        if (!TapLootable(card)) return;
    } else if (data->Is<SOSearchable>()) {
        TapContainer(card);
    } else if (data->Is<SOMoney>()) {
        TapMoney(card);
    } else if (data->Is<SOTrader>()) {
        if (GameManager::Instance)
            GameManager::Instance->ToggleTrader(std::static_pointer_cast<SOTrader>(data));
    }
    if (GameManager::Instance) GameManager::Instance->CheckIfBoardIsSafe();
}

bool CardSlot::TapLootable(CardBoard* card) {
    if (card->isFlipping) return false;
    if (HandCards::IsHandMax && HandCards::IsHandMax()) {
        if (HandCards::Shake) HandCards::Shake();
        return false;
    }
    // A copy of the pointer, so the card data stays alive after RemoveCard destroys the view that
    // held it.
    CardPtr data = card->GetData();
    Vec2 from = transform().position();
    if (!isTrader) {
        if (HandCards::AddToHand) HandCards::AddToHand(data, from);
        RemoveCard();
    } else if (auto* stock = GetComponent<CardSlotTrader>()) {
        int stocks = stock->GetStocks();
        int price = stock->GetPrice();
        int money = MoneyPanel::GetMoney ? MoneyPanel::GetMoney() : 0;
        bool bought = false;
        // With 3 in stock, a price of 50 and 80 in the purse, this leaves 2 and 30. The test below
        // still compares the 80 read earlier, so a purchase does not set off the money warning.
        if (stocks >= 1 && money >= price) {
            stock->SetStocks(stocks - 1);
            if (MoneyPanel::AddMoney) MoneyPanel::AddMoney(-price);
            if (CardAudio* audio = card->GetCardAudio()) audio->PlayBuy();
            bought = true;
        }
        if (money < price && GameManager::Instance) {
            GameManager::Instance->SpawnSlidingText(gameObject(), "Insufficient money", GameManager::Red(),
                                                    60, 50);
            GameManager::Instance->Shake(card->gameObject(), 100, 2, 0.5f);
            if (AudioManager::Instance) AudioManager::Instance->PlayUIInvalid();
        }
        if (bought && HandCards::AddToHand) HandCards::AddToHand(data, from);
        // The card stays on the counter until its last copy is sold.
        if (stock->GetStocks() == 0) RemoveCard();
    }
    Lessons::Notify(LessonMoment::CardAcquire);
    return true;
}

void CardSlot::TapContainer(CardBoard* card) {
    auto container = std::static_pointer_cast<SOSearchable>(card->GetData());
    if (container->IsLocked()) {
        if (GameManager::Instance)
            GameManager::Instance->SpawnSlidingText(gameObject(), "Locked", GameManager::Red(), 60, 50);
        if (CardAudio* audio = card->GetCardAudio()) audio->PlayLocked();
        return;
    }
    Handle<CardSlot> self(this);
    // Set before the panel opens, so the container leaves the board through this callback. The
    // handle makes it do nothing if the slot is gone by then.
    SearchPanel::PostSearch = [self] {
        if (self) self->RemoveCard();
    };
    if (GameManager::Instance) GameManager::Instance->ShowSearchPanel(true, this, container);
    if (CardAudio* audio = card->GetCardAudio()) audio->PlaySearch();
}

void CardSlot::TapMoney(CardBoard* card) {
    auto money = std::static_pointer_cast<SOMoney>(card->GetData());
    int amount = money->GetAmount();
    if (MoneyPanel::AddMoney) MoneyPanel::AddMoney(amount);
    if (GameManager::Instance)
        GameManager::Instance->SpawnSlidingText(gameObject(), "+$" + std::to_string(amount), Theme::MONEY, 60,
                                                50);
    card->FadeOut();
    // The coins are in the pocket: a second tap during the fade must not pay again.
    cardBoard = nullptr;
}

} // namespace talom::game
