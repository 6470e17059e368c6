// Staged moments of the hand for looking at them (`talom --scene NAME --screenshot FILE`):
// a fanned hand of seven over a full board, a card held over a zombie, a weapon lifted by a
// tap, the open backpack and a container being searched.
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/ui/EventSystem.h"
#include "game/data/Database.h"
#include "game/data/SOSearchable.h"
#include "game/data/SOZombie.h"
#include "game/encounter/Board.h"
#include "game/encounter/CardHand.h"
#include "game/encounter/CardSlot.h"
#include "game/encounter/HandCards.h"
#include "game/scene/LaunchOptions.h"
#include "game/scene/SceneBuilder.h"
#include "game/scene/SceneRegistry.h"
#include "game/scene/Staging.h"
#include "game/screens/GameManager.h"

#include <string>
#include <vector>

namespace talom::game {

namespace {

using game::CardPtr;

enum class Moment { Fan, Drag, Use, Backpack, Search, Journal, Lifted, Refused, Explode, Paused };

CardPtr Card(const std::string& id) {
    return Staging::Card(id);
}

// Brings the location to the moment once the first wave is on the board.
class HandMomentDirector : public engine::Component {
  public:
    Moment moment = Moment::Fan;
    game::SceneBuilder::Scene scene;

    void Start() override { StartCoroutine(Run()); }

  private:
    engine::Routine Run() {
        co_await engine::WaitSeconds(0.1f);
        FillBoard();
        // Seven in hand: the four drawn, then three looted one after another.
        co_await engine::WaitUntil(
            [] { return game::HandCards::Cards && game::HandCards::Cards().size() >= 4; });
        // The drag and the lift hold a melee weapon, whatever the draw brought.
        const bool thrown = moment == Moment::Refused || moment == Moment::Explode;
        const bool melee = moment == Moment::Drag || moment == Moment::Lifted;
        for (const char* id : thrown  ? std::vector<const char*>{"WE-01", "TOOL-01", "SYR-01"}
                              : melee ? std::vector<const char*>{"WM-01", "SYR-01", "TOOL-01"}
                                      : std::vector<const char*>{"WR-01", "SYR-01", "TOOL-01"}) {
            if (moment == Moment::Backpack || moment == Moment::Search || moment == Moment::Journal) break;
            co_await engine::WaitUntil([] { return game::HandCards::allowDraw; });
            game::HandCards::AddToHand(Card(id), {540, 1000});
        }
        co_await engine::WaitUntil([] { return game::HandCards::allowDraw; });
        co_await engine::WaitSeconds(0.4f);
        if (moment == Moment::Drag) Hold("WM-");
        if (moment == Moment::Lifted) {
            // A tap on the weapon: the press in one frame, the release in the next.
            engine::Vec2 at = GrabPoint("WM-");
            engine::Input::QueuePointerDown(at);
            co_await engine::NextFrame{};
            engine::Input::QueuePointerUp(at);
        }
        if (moment == Moment::Use) Hold("HL-");
        // A toolbox held over a walker: the plate says why it would do nothing.
        if (moment == Moment::Refused) Hold("TOOL-");
        if (moment == Moment::Explode) {
            // A molotov thrown on the use area: every face-up zombie takes its blast.
            engine::Vec2 grab = GrabPoint("WE-");
            engine::Input::QueuePointerDown(grab);
            for (int step = 1; step <= 6; ++step)
                engine::Input::QueuePointerMove(grab + (engine::Vec2(540, 1070) - grab) * (step / 6.f));
            co_await engine::WaitSeconds(0.2f);
            engine::Input::QueuePointerUp({540, 1070});
        }
        if (moment == Moment::Paused)
            if (engine::Engine* e = engine::Engine::Current()) e->SetPaused(true);
        if (moment == Moment::Backpack) scene.gameManager->ToggleBackpack();
        if (moment == Moment::Journal) scene.gameManager->ToggleJournal();
        if (moment == Moment::Search) scene.board->cardSlots[4]->Tap();
    }

    void FillBoard() {
        const std::vector<std::pair<CardPtr, bool>> deal = {
            {Zombie("Z-01", 4, 2), true}, {Card("WM-05"), false},       {Zombie("Z-02", 5, 1), true},
            {Card("HL-02"), true},        {Container(), true},          {Zombie("Z-05", 7, 3), true},
            {Card("MNY-01"), false},      {Zombie("Z-04", 6, 2), true}, {Card("S-04"), false},
        };
        for (std::size_t i = 0; i < deal.size() && i < scene.board->cardSlots.size(); ++i) {
            scene.board->cardSlots[i]->RemoveCard();
            game::Board::Spawn(scene.board->cardSlots[i], deal[i].first, deal[i].second);
        }
    }
    static CardPtr Zombie(const std::string& id, int hp, int damage) {
        auto z = std::static_pointer_cast<game::SOZombie>(Card(id)->Clone());
        z->minHP = z->maxHP = hp;
        z->minDamage = z->maxDamage = damage;
        return z;
    }
    static CardPtr Container() {
        auto c = std::static_pointer_cast<game::SOSearchable>(Card("S-03")->Clone());
        c->isLockable = false;
        return c;
    }
    // A point on a hand card's left strip, which the card to its right never covers,
    // however the fan leans it.
    static engine::Vec2 OnSpine(const engine::RectTransform& card) {
        return card.LocalToWorld().Apply({-90, 120});
    }
    // A hand card of a kind ("WM-") with a card to its right (so its spine is clear).
    static const engine::RectTransform& HandCard(const std::string& prefix) {
        auto cards = game::HandCards::Cards();
        for (std::size_t i = 0; i + 1 < cards.size(); ++i)
            if (auto* hand = cards[i]->gameObject()->GetComponent<game::CardHand>();
                hand && hand->data && hand->data->id.rfind(prefix, 0) == 0)
                return *cards[i];
        Staging::Missing("a \"" + prefix + "\" card in the hand with another to its right");
    }
    // A point on a hand card of a kind ("WM-"), clear of its neighbours.
    static engine::Vec2 GrabPoint(const std::string& prefix) { return OnSpine(HandCard(prefix)); }
    // Picks up a hand card of a kind ("WM-") and holds it over the walker in the top-left slot.
    void Hold(const std::string& prefix) {
        engine::Vec2 grab = GrabPoint(prefix);
        engine::Vec2 over = scene.board->cardSlots[0]->transform().position() + engine::Vec2(30, -60);
        engine::Input::QueuePointerDown(grab);
        for (int step = 1; step <= 6; ++step)
            engine::Input::QueuePointerMove(grab + (over - grab) * (static_cast<float>(step) / 6.f));
    }
};

void Build(Moment moment) {
    game::SceneBuilder::Scene scene = game::SceneBuilder::Build({LaunchOptions::Current().debug});
    game::LevelPtr found = Staging::Location(LaunchOptions::Current().level);
    if (game::Database::Instance)
        game::Database::Instance->GetSaveData().deck = {"WM-01:4", "WM-08:3", "HL-02:1", "WM-05:5",
                                                        "HL-05:1", "WE-01:1", "WR-04:5", "HL-01:1"};
    game::SceneBuilder::StartLocation(scene, found, false);
    auto* director = engine::GameObject::Create("HandMomentDirector")->AddComponent<HandMomentDirector>();
    director->moment = moment;
    director->scene = scene;
}

const SceneRegistrar fan("hand-fan", "a fanned hand of seven over a full board",
                         [](engine::Engine&) { Build(Moment::Fan); });
const SceneRegistrar drag("hand-drag", "a hand card held over a zombie",
                          [](engine::Engine&) { Build(Moment::Drag); });
const SceneRegistrar use("hand-use", "a heal held over the open use area",
                         [](engine::Engine&) { Build(Moment::Use); });
const SceneRegistrar backpack("hand-backpack", "the open backpack",
                              [](engine::Engine&) { Build(Moment::Backpack); });
const SceneRegistrar journal("hand-journal", "the journal's first page",
                             [](engine::Engine&) { Build(Moment::Journal); });
const SceneRegistrar lifted("hand-lifted", "a weapon lifted by a tap, its targets lit",
                            [](engine::Engine&) { Build(Moment::Lifted); });
const SceneRegistrar refused("hand-refused", "a toolbox held over a walker, the drop refused in advance",
                             [](engine::Engine&) { Build(Moment::Refused); });
const SceneRegistrar explode("hand-explode", "a molotov just thrown on the use area",
                             [](engine::Engine&) { Build(Moment::Explode); });
const SceneRegistrar paused("hand-paused", "the location paused while its window was away",
                            [](engine::Engine&) { Build(Moment::Paused); });
const SceneRegistrar search("hand-search", "a container being searched",
                            [](engine::Engine&) { Build(Moment::Search); });

} // namespace

} // namespace talom::game
