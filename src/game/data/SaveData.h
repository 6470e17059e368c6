#pragma once
// The whole campaign state, as kept in the save file.
#include "engine/platform/Files.h"
#include "game/data/CardsSource.h"
#include "game/data/SOCard.h"

#include <string>
#include <vector>

namespace talom::game {

// The campaign record. The field order is the order of the keys in the save file.
class SaveData {
  public:
    // Player identity for the leaderboard.
    std::string id;
    // Player name; "_TEMP_" until one is entered.
    std::string name = "_TEMP_";
    int hp = 20;
    int av = 20;
    // The current map, and the level of the next location to clear on it.
    int mapIdx = 0;
    int mapLevel = 1;
    int money = 100;
    float supplies = 1;
    int day = 1;
    // The map shows the trader pin; resting at home is allowed (and required).
    bool showMapTrader = false;
    bool allowRest = false;
    int zombiesKilled = 0;
    bool isTutorialDone = false;
    // Backpack and home storage as card count strings ("WM-08:2").
    std::vector<std::string> deck;
    std::vector<std::string> storage;
    // Radio requests offered at home.
    std::vector<std::string> coms;

    // Leaving a cleared location: sets mapLevel, stores the cards in the named list and
    // writes the file. The result tells whether the file was written.
    engine::WriteResult Save(const CardList& backpackCards, CardsSource cardsSource, int newMapLevel);
    // Leaving home: stores the backpack and the storage, then writes the file.
    engine::WriteResult Save(const CardList& backpackCards, const CardList& storageCards);

    // The card count string of one card: its id, ":" and its uses, rounds or 1.
    static std::string CardCountString(const SOCard& card);

  private:
    // Replaces the named list with one card count string per card, in order.
    void SaveCardsSource(const CardList& cards, CardsSource cardsSource);
};

} // namespace talom::game
