#pragma once
// The real scene, headless, with a location of our own on the in-run screen, a backpack
// chosen by the test, a save file in a folder of its own and a seeded random source.
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/SceneFixture.h"
#include "game/data/Database.h"
#include "game/data/Persistence.h"
#include "game/data/SOZombie.h"
#include "game/encounter/Board.h"
#include "game/encounter/CardBoard.h"
#include "game/encounter/CardHand.h"
#include "game/encounter/CardSlot.h"
#include "game/encounter/HandCards.h"
#include "game/encounter/Status.h"
#include "game/scene/SceneBuilder.h"
#include "game/screens/GameManager.h"
#include "support/Driver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace talom::game::test {

class InRunFixture : public SceneFixture {
  protected:
    InRunFixture() : SceneFixture("talom-inrun-", 777) {}

    // Starts the location with this backpack, lets wave 1 be dealt, then empties the board;
    // the hand's draws run on (Settle lets them land).
    void Start(const LevelPtr& level, const std::vector<std::string>& deck, int hp = 20, int av = 20) {
        Save().hp = hp;
        Save().av = av;
        Save().deck = deck;
        SceneBuilder::StartLocation(scene, level);
        d().Step(2);
        for (CardSlot* slot : TheBoard().cardSlots)
            slot->RemoveCard();
        d().Step(1);
    }
    // Waits until every hand card has landed (and the draws are done).
    void Settle(float seconds = 2.5f) {
        d().Advance(seconds);
        Gm().CheckIfBoardIsSafe();
    }
    CardBoard* Deal(int i, const CardPtr& card, bool faceUp) {
        Board::Spawn(TheBoard().cardSlots[i], card, faceUp);
        return TheBoard().cardSlots[i]->GetCard();
    }
    // Puts a card straight into the hand (as looting does) and lets it land.
    void AddToHand(const std::string& id) {
        ASSERT_TRUE(HandCards::AddToHand(Card(id), {540, 960}));
        d().Advance(0.5f);
    }
    std::vector<CardHand*> Hand() {
        std::vector<CardHand*> out;
        for (engine::RectTransform* r : HandCards::Cards())
            out.push_back(r->gameObject()->GetComponent<CardHand>());
        return out;
    }
    int HandCount() { return static_cast<int>(HandCards::Cards().size()); }
    // A point where hand card `i` is the topmost thing under the pointer.
    engine::Vec2 GrabPoint(int i) {
        engine::GameObject* view = HandCards::Cards()[static_cast<std::size_t>(i)]->gameObject();
        engine::Vec2 at = view->transform().position();
        for (float dy : {200.f, 150.f, 250.f})
            for (float dx = -130; dx <= 130; dx += 10) {
                engine::Vec2 p{at.x + dx, at.y + dy};
                for (engine::GameObject* o = engine::EventSystem::Raycast(d().root(), p); o; o = o->parent())
                    if (o == view) return p;
            }
        ADD_FAILURE() << "hand card " << i << " cannot be grabbed";
        return at;
    }
    engine::Vec2 SlotCentre(int i) {
        return TheBoard().cardSlots[static_cast<std::size_t>(i)]->transform().position();
    }
    // Drags hand card `i` to a point and lets go there; the targets resolve in that frame.
    void DragHandCard(int i, engine::Vec2 to) { d().Drag(GrabPoint(i), to, 8); }
    void DragToSlot(int i, int slot) { DragHandCard(i, SlotCentre(slot)); }
    // An object below another, by a "/"-separated path of names.
    engine::GameObject* Under(const std::string& parent, const std::string& path) {
        engine::GameObject* o = InRun(parent)->Find(path);
        if (!o) ADD_FAILURE() << "no " << path << " under " << parent;
        return o;
    }
    void TapObject(engine::GameObject* o) { d().Tap(talom::test::Driver::CentreOf(o)); }
    void TapMenu(const std::string& button) { TapObject(Under("MenuBar", button)); }
    // An object of the in-run screen by name (names such as "Money", "Items" or "Supplies"
    // recur on the campaign screens), else anywhere in the scene; throws when there is none.
    engine::GameObject* InRun(const std::string& name) {
        if (name.find('/') == std::string::npos && scene.inGame)
            if (engine::GameObject* o = scene.inGame->FindDeep(name)) return o;
        return d().Require(name);
    }
    std::string TextOf(const std::string& name) { return InRun(name)->GetComponent<engine::Text>()->text; }
    bool Showing(const std::string& name) { return InRun(name)->activeInHierarchy(); }
    Status& TheStatus() { return *InRun("Status")->GetComponent<Status>(); }
    // The floating texts under an object, newest last.
    std::vector<std::string> SlidingTexts(engine::GameObject* under) {
        std::vector<std::string> out;
        for (engine::Text* t : under->GetComponentsInChildren<engine::Text>())
            if (t->gameObject()->name.find("TextSlideOut") != std::string::npos) out.push_back(t->text);
        return out;
    }
};

} // namespace talom::game::test
