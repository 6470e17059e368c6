// Scenes that stage the trader and the random events for looking at them:
//   trader          the trader location with its panel open
//   trader-soldout  the same after a few purchases: one slot sold out, another lower
//                   (the purchases take a few seconds: --frames 300)
//   event           an event panel showing its options, over a location
//   event-greyed    an event whose unavailable options have been tried and greyed out
//   event-outcome   the same event after a choice, its outcome and the tap marker shown
#include "engine/core/Component.h"
#include "game/data/Database.h"
#include "game/encounter/Board.h"
#include "game/encounter/CardSlot.h"
#include "game/inventory/CardSlotTrader.h"
#include "game/inventory/MoneyPanel.h"
#include "game/inventory/Trader.h"
#include "game/narrative/EventManager.h"
#include "game/narrative/EventPanel.h"
#include "game/scene/LaunchOptions.h"
#include "game/scene/SceneBuilder.h"
#include "game/scene/SceneRegistry.h"
#include "game/scene/SceneWiring.h"
#include "game/scene/Staging.h"
#include "game/screens/GameManager.h"

#include <algorithm>

namespace talom::game {

namespace {

enum class Moment { Trader, TraderSoldOut, TraderBackpack, Event, EventGreyed, EventOutcome };

// The event the event scenes show: three men on the road (an option that needs a weapon);
// the greyed one shows the officer, two of whose options can never be taken.
constexpr const char* STAGED_EVENT = "EV-10";
constexpr const char* GREYED_EVENT = "EV-08";

class StageDirector : public engine::Component {
  public:
    Moment moment = Moment::Trader;
    game::LevelPtr level;
    void Start() override { StartCoroutine(Run()); }

  private:
    engine::Routine Run() {
        co_await engine::WaitSeconds(0.1f);
        game::GameManager& gm = Staging::Coordinator();
        if (moment == Moment::Trader || moment == Moment::TraderSoldOut || moment == Moment::TraderBackpack) {
            Staging::Require(level && level->trader, "a trader at the location");
            gm.ToggleTrader(level->trader);
            if (moment == Moment::TraderSoldOut) co_await BuyOut();
            if (moment == Moment::TraderBackpack) {
                co_await engine::WaitSeconds(0.5f);
                gm.ToggleBackpack();
            }
            co_return;
        }
        game::EventPanel& panel =
            ShowStagedEvent(moment == Moment::EventGreyed ? GREYED_EVENT : STAGED_EVENT);
        if (moment == Moment::EventGreyed) {
            co_await engine::WaitSeconds(0.35f);
            panel.Option3();
            panel.Option4();
        }
        if (moment == Moment::EventOutcome) {
            co_await engine::WaitSeconds(0.35f);
            panel.Option3();
        }
    }

    // Buys the whole of the second slot and one unit of the fourth, as a player would: one
    // tap each time the bought card has reached the hand (run with --frames 300).
    static engine::Routine BuyOut() {
        engine::GameObject* trader = Staging::Coordinator().trader;
        auto slot = [trader](int i) -> engine::GameObject& {
            return SceneWiring::Deep(trader, "TraderSlot" + std::to_string(i));
        };
        co_await engine::WaitSeconds(0.4f);
        std::vector<int> taps(SceneWiring::Get<game::CardSlotTrader>(slot(1)).GetStocks(), 1);
        taps.push_back(3);
        for (int i : taps) {
            SceneWiring::Get<game::CardSlot>(slot(i)).Tap();
            co_await engine::WaitSeconds(0.6f);
        }
    }

    // Shows the event `id` on the event panel, which it returns.
    static game::EventPanel& ShowStagedEvent(const std::string& id) {
        auto& manager = Staging::Need(game::EventManager::Instance.get(), "the event manager");
        auto& panel = Staging::Need(manager.eventPanel, "the event panel");
        const auto e = std::find_if(manager.events.begin(), manager.events.end(),
                                    [&id](const game::EventPtr& event) { return event && event->id == id; });
        Staging::Require(e != manager.events.end(), "the event \"" + id + "\"");
        panel.Show(std::make_shared<game::SOEvent>(**e));
        return panel;
    }
};

void Build(Moment moment) {
    const LaunchOptions& options = LaunchOptions::Current();
    game::SceneBuilder::Scene scene = game::SceneBuilder::Build({options.debug});
    bool atTrader =
        moment == Moment::Trader || moment == Moment::TraderSoldOut || moment == Moment::TraderBackpack;
    std::string name = !options.level.empty() ? options.level : (atTrader ? "Trader" : "");
    game::LevelPtr found = Staging::Location(name);
    // Enough money to buy with.
    if (moment == Moment::TraderSoldOut && game::Database::Instance)
        game::Database::Instance->GetSaveData().money = 2000;
    // Arrived with an empty hand and a full enough backpack to sell from.
    if (moment == Moment::TraderBackpack && game::Database::Instance)
        game::Database::Instance->GetSaveData().deck = {"WM-01:3", "WE-02:1", "HL-02:1", "WR-01:4"};
    game::SceneBuilder::StartLocation(scene, found, false);
    auto* director = engine::GameObject::Create("StageDirector")->AddComponent<StageDirector>();
    director->moment = moment;
    director->level = scene.board ? scene.board->levelData : nullptr;
}

const SceneRegistrar trader("trader", "the trader location with its panel open",
                            [](engine::Engine&) { Build(Moment::Trader); });
const SceneRegistrar traderSoldOut("trader-soldout", "the trader panel after a few purchases",
                                   [](engine::Engine&) { Build(Moment::TraderSoldOut); });
const SceneRegistrar traderBackpack("trader-backpack", "the backpack opened over the trader's counter",
                                    [](engine::Engine&) { Build(Moment::TraderBackpack); });
const SceneRegistrar event("event", "an event panel showing its options, over a location",
                           [](engine::Engine&) { Build(Moment::Event); });
const SceneRegistrar eventGreyed("event-greyed", "an event panel with two options that cannot be taken",
                                 [](engine::Engine&) { Build(Moment::EventGreyed); });
const SceneRegistrar eventOutcome("event-outcome", "an event panel after a choice",
                                  [](engine::Engine&) { Build(Moment::EventOutcome); });

} // namespace

} // namespace talom::game
