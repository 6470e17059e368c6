#include "game/inventory/Package.h"

#include "game/data/Database.h"
#include "game/data/Globals.h"
#include "game/encounter/HandCards.h"
#include "game/presentation/AudioManager.h"
#include "game/screens/GameManager.h"

#include <string>

namespace talom::game {

using namespace engine;

void Package::SetCards(CardList value) {
    cards = std::move(value);
    ShowCount();
    gameObject()->SetActive(true);
}

void Package::ShowCount() {
    if (countText)
        countText->text =
            std::to_string(cards.size()) + (cards.size() == 1 ? " card" : " cards") + ": tap to unpack";
}

void Package::OnDisable() {
    tapped = false;
}

void Package::StopDelivery() {
    StopAllCoroutines();
    tapped = false;
    if (cards.empty())
        gameObject()->SetActive(false);
    else
        ShowCount();
}

void Package::Tap() {
    if (tapped) return;
    if (AudioManager::Instance) AudioManager::Instance->PlayUIButton();
    bool dropped = false;
    while (static_cast<int>(cards.size()) > Globals::MaxHandCards) {
        cards.erase(cards.begin());
        dropped = true;
    }
    if (dropped) ShowCount();
    if (dropped && GameManager::Instance && Database::Instance)
        GameManager::Instance->ShowDialogue(Database::Instance->GetDialogue(TOO_MANY_DIALOGUE), nullptr,
                                            nullptr);
    int inHand = HandCards::Cards ? static_cast<int>(HandCards::Cards().size()) : 0;
    if (inHand + static_cast<int>(cards.size()) > Globals::MaxHandCards) {
        if (HandCards::Shake) HandCards::Shake();
        return;
    }
    tapped = true;
    StartCoroutine(Deliver());
}

Routine Package::Deliver() {
    // Cards that arrive while the others fly are delivered too: the list is read as it grows.
    // A card leaves the package the moment it reaches the hand, so that wherever the
    // delivery stops, each card is in exactly one of the two.
    while (!cards.empty()) {
        Vec2 from = transform().position();
        CardPtr next = cards.front();
        if (!HandCards::AddToHand || !HandCards::AddToHand(next, from)) break;
        cards.erase(cards.begin());
        ShowCount();
        co_await WaitUntil([] { return HandCards::allowDraw; });
    }
    if (cards.empty()) {
        gameObject()->SetActive(false);
        co_return;
    }
    // The hand refused a card (it filled up meanwhile): the rest wait for another tap.
    ShowCount();
    tapped = false;
    if (HandCards::Shake) HandCards::Shake();
}

} // namespace talom::game
