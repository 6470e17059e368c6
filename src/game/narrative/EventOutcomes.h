#pragma once
// What the events' options do to the board and the player, in the words the events use:
// grey out a button, show the outcome, and on closing deal cards, hit, empty the hand or
// open a trader.
#include "game/data/SOTrader.h"

#include <functional>
#include <string>
#include <vector>

namespace talom::game {

class EventOutcomes {
  public:
    // Makes option button `index` (0 to 3) unusable for this showing.
    static void DisableButton(int index);
    // Replaces the description with the outcome and invites a tap.
    static void Show(const std::string& text);
    // Runs `effect` once the panel has slid away.
    static void OnClose(std::function<void()> effect);

    // Deals the cards with these ids face up (an id given twice deals two).
    static void Deal(const std::vector<std::string>& ids);
    // The player takes `amount` damage: hit points, the sliding number, claws and a shake.
    static void Hit(int amount);
    // Every card of the hand is thrown away.
    static void EmptyHand();
    // Opens the trader with this stock.
    static void OpenTrader(const std::shared_ptr<SOTrader>& trader);

    // The player's hit points now.
    static int Hp();
    // An integer from `min` up to, not including, `max`.
    static int Roll(int min, int max);

    // Whether the hand or the backpack holds a card of exact kind T, and giving one up.
    template <class T> static bool Has();
    template <class T> static void GiveUp();
};

} // namespace talom::game

#include "game/screens/GameManager.h"

namespace talom::game {

template <class T> bool EventOutcomes::Has() {
    return GameManager::Instance && GameManager::Instance->Has<T>();
}

template <class T> void EventOutcomes::GiveUp() {
    if (GameManager::Instance) GameManager::Instance->RemoveCardType<T>();
}

} // namespace talom::game
