#pragma once
// Game-wide constants, and the record a new campaign starts from.
#include "game/data/SaveData.h"

namespace talom::game {

class Globals {
  public:
    // Chance (percent) that a zombie is dealt face up.
    static constexpr int ZombieFaceUpChance = 50;
    // Chance (percent) that any other card is dealt face up.
    static constexpr int DefaultFaceUpChance = 20;
    // Card slots on the board.
    static constexpr int BoardCardSlots = 9;
    // Supplies eaten by one day passing.
    static constexpr float SuppliesDayCost = 0.5f;
    // The event shows on the event wave when a draw from 0 to 99 is below this: always.
    static constexpr int ShowEventChance = 101;
    // Seconds a dealt card takes to slide in.
    static constexpr float SpawnCardDuration = 0.5f;
    // Seconds of one step of a card flip.
    static constexpr float CardFlipDuration = 0.1f;
    // Capacity of the hand.
    static constexpr int MaxHandCards = 7;

    // A new campaign: a new player key, no name, full vitals, the starting backpack and
    // the first four radio requests.
    static SaveData FreshSaveData();
};

} // namespace talom::game
