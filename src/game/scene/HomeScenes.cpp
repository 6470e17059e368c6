// Home for play and for looking at it (`talom --scene NAME --screenshot FILE`): the home view
// after a cleared location, the bed panel, the supply package waiting, the radio list, the storage panel
// and the day-passed overlay.
#include "engine/core/Component.h"
#include "game/data/Database.h"
#include "game/encounter/HandCards.h"
#include "game/home/Home.h"
#include "game/home/HomeManager.h"
#include "game/scene/LaunchOptions.h"
#include "game/scene/SceneBuilder.h"
#include "game/scene/SceneBuilderHome.h"
#include "game/scene/SceneRegistry.h"
#include "game/scene/SceneWiring.h"
#include "game/scene/Staging.h"

#include <string>
#include <vector>

namespace talom::game {

namespace {

enum class Moment { Home, Bed, Package, Radio, Storage, DayPassed };

// Hands out a copy on each call, so the package's cards are objects of their own, apart from the
// one Staging::Card returns.
game::CardPtr Card(const std::string& id) {
    return Staging::Card(id)->Clone();
}

// Brings home to the moment once it shows.
class HomeMomentDirector : public engine::Component {
  public:
    Moment moment = Moment::Home;
    void Start() override { StartCoroutine(Run()); }

  private:
    // Waits a tenth of a second after Start, then makes the one call that brings up the moment.
    // Moment::Home needs no call, because Build has already started home by then.
    engine::Routine Run() {
        co_await engine::WaitSeconds(0.1f);
        game::HomeManager& manager = Staging::Need(game::HomeManager::Instance.get(), "the home");
        game::Home& home = SceneWiring::Get<game::Home>(*manager.gameObject());
        switch (moment) {
        case Moment::Package:
            manager.ShowPackage({Card("WR-03"), Card("HL-09")});
            break;
        case Moment::Radio:
            home.ShowComs();
            break;
        case Moment::Bed:
            home.ShowBed();
            break;
        case Moment::Storage:
            manager.ToggleStorage();
            break;
        case Moment::DayPassed:
            home.Rest();
            break;
        case Moment::Home:
            break;
        }
    }
};

// The save is edited before StartHome, so home starts from the staged values. The director comes
// last, since it works on the running home.
void Build(Moment moment) {
    const LaunchOptions& options = LaunchOptions::Current();
    game::SceneBuilder::Scene scene = game::SceneBuilder::Build({options.debug});
    if (game::Database::Instance) {
        // Taken by reference, so the edits below go into the Database's own save data and not into
        // a copy.
        game::SaveData& save = game::Database::Instance->GetSaveData();
        // Back from a cleared location: a rest is due.
        save.allowRest = true;
        // Raises the day to at least 4 in every moment but Home: day 1 becomes 4, day 6 stays 6.
        // Home keeps the save's own day.
        if (moment != Moment::Home && save.day < 4) save.day = 4;
        // The samples go only into an empty storage; a save that already stores something shows
        // its own entries.
        if (moment == Moment::Storage && save.storage.empty())
            save.storage = {"WM-03:6", "HL-02:1", "TOOL-01:1", "WE-01:1"};
    }
    game::SceneBuilderHome::StartHome(scene);
    // The moment is set after the component is added. That is early enough, because Run reads it
    // only once its wait is over.
    engine::GameObject::Create("HomeMomentDirector")->AddComponent<HomeMomentDirector>()->moment = moment;
}

const SceneRegistrar home("home", "home: the bed, the radio, the storage (a rest is due)",
                          [](engine::Engine&) { Build(Moment::Home); });
const SceneRegistrar bed("home-bed", "home's bed panel with a rest due",
                         [](engine::Engine&) { Build(Moment::Bed); });
const SceneRegistrar package("home-package", "home with the supply package waiting",
                             [](engine::Engine&) { Build(Moment::Package); });
const SceneRegistrar radio("home-radio", "home's radio list", [](engine::Engine&) { Build(Moment::Radio); });
const SceneRegistrar storage("home-storage", "home storage open",
                             [](engine::Engine&) { Build(Moment::Storage); });
const SceneRegistrar day("home-day", "home while a day passes (about 2 s in: --frames 150)",
                         [](engine::Engine&) { Build(Moment::DayPassed); });

} // namespace

} // namespace talom::game
