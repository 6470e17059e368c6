#pragma once
// The real scene, headless, with a location of our own on the board, a save file in a
// folder of its own and a seeded random source. Cards are put into chosen slots through
// the board's deal port so each test sets up exactly the board it talks about.
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/SceneFixture.h"
#include "game/data/Database.h"
#include "game/data/Persistence.h"
#include "game/data/SOWeaponMelee.h"
#include "game/data/SOZombie.h"
#include "game/encounter/Board.h"
#include "game/encounter/CardBoard.h"
#include "game/encounter/CardSlot.h"
#include "game/encounter/Status.h"
#include "game/scene/SceneBuilder.h"
#include "game/screens/GameManager.h"
#include "support/Driver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

namespace talom::game::test {

class LocationFixture : public SceneFixture {
  protected:
    LocationFixture() : SceneFixture("talom-location-", 424242) {}

    // Starts the location, lets wave 1 be dealt and a hand draw its cards (the board takes
    // no taps while hand cards fly in), then empties the board.
    void Start(const LevelPtr& level, int hp = 20, int av = 20) {
        Save().hp = hp;
        Save().av = av;
        // An empty backpack: no hand cards fly in, so taps on the board are taken at once.
        Save().deck.clear();
        SceneBuilder::StartLocation(scene, level);
        d().Advance(2.5f);
        ClearBoard();
    }
    void ClearBoard() {
        for (CardSlot* slot : TheBoard().cardSlots)
            slot->RemoveCard();
        d().Step(1);
    }
    // Deals a card into slot `i` (0..8, left to right, top to bottom) and lets it land.
    CardBoard* Deal(int i, const CardPtr& card, bool faceUp) {
        Board::Spawn(TheBoard().cardSlots[i], card, faceUp);
        return TheBoard().cardSlots[i]->GetCard();
    }
    // Lets dealt cards land and refreshes the exit, as the end of a deal does.
    void Settle() {
        d().Advance(0.6f);
        Gm().CheckIfBoardIsSafe();
    }
    // Taps the board slot `i`.
    void TapSlot(int i) { d().Tap("Target" + std::to_string(i)); }
    int CardsOnBoard() {
        int n = 0;
        for (CardSlot* slot : TheBoard().cardSlots)
            n += slot->GetCard() ? 1 : 0;
        return n;
    }
    // An object of the in-run screen by name (names such as "Money", "Items" or "Supplies"
    // recur on the campaign screens), else anywhere in the scene; throws when there is none.
    engine::GameObject* InRun(const std::string& name) {
        if (name.find('/') == std::string::npos && scene.inGame)
            if (engine::GameObject* o = scene.inGame->FindDeep(name)) return o;
        return d().Require(name);
    }
    engine::GameObject* Find(const std::string& name) {
        engine::GameObject* o =
            scene.inGame && name.find('/') == std::string::npos ? scene.inGame->FindDeep(name) : nullptr;
        return o ? o : d().Find(name);
    }
    std::string TextOf(const std::string& name) { return InRun(name)->GetComponent<engine::Text>()->text; }
    bool Showing(const std::string& name) { return InRun(name)->activeInHierarchy(); }
    Status& TheStatus() { return *InRun("Status")->GetComponent<Status>(); }
};

} // namespace talom::game::test
