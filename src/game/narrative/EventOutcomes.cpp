/*
 * Gives the event behaviours one set of effects, passed on to the panel, the hand, the status and
 * the game manager. Hooks and instances are tested before use, so an effect whose target is absent
 * is skipped.
 */
#include "game/narrative/EventOutcomes.h"

#include "engine/platform/Random.h"
#include "game/data/Database.h"
#include "game/encounter/HandCards.h"
#include "game/encounter/Status.h"
#include "game/narrative/EventManager.h"
#include "game/narrative/EventPanel.h"

namespace talom::game {

void EventOutcomes::DisableButton(int index) {
    if (EventPanel::DisableButton) EventPanel::DisableButton(index);
}

void EventOutcomes::Show(const std::string& text) {
    if (EventManager::Instance) EventManager::Instance->ShowPostActionText(text);
}

void EventOutcomes::OnClose(std::function<void()> effect) {
    // There is one slot: a second call replaces the first, so several effects must share one
    // function.
    EventPanel::PostAction = std::move(effect);
}

void EventOutcomes::Deal(const std::vector<std::string>& ids) {
    if (!Database::Instance || !GameManager::Instance) return;
    CardList cards;
    for (const auto& id : ids)
        if (CardPtr card = Database::Instance->GetCardsList().GetCard(id)) cards.push_back(card);
    GameManager::Instance->SpawnCards(cards, true);
}

void EventOutcomes::Hit(int amount) {
    // The amount is given as a positive number: Hit(10) adds -10.
    if (Status::AddHp) Status::AddHp(-amount);
    if (Status::ShowSlidingValue) Status::ShowSlidingValue(-amount, true);
    if (GameManager::Instance) {
        GameManager::Instance->Clawed();
        GameManager::Instance->ShakeScreen(100, 5);
    }
}

void EventOutcomes::EmptyHand() {
    if (HandCards::Clear) HandCards::Clear();
}

void EventOutcomes::OpenTrader(const std::shared_ptr<SOTrader>& trader) {
    if (GameManager::Instance) GameManager::Instance->ToggleTrader(trader);
}

int EventOutcomes::Hp() {
    return Status::GetStats ? Status::GetStats()[0] : 0;
}

int EventOutcomes::Roll(int min, int max) {
    // The upper end is left out, as drawing a list index up to size() requires: Roll(0, 100) gives
    // 0 to 99.
    return engine::Random::Range(min, max);
}

} // namespace talom::game
