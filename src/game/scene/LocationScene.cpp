// The "location" scene: the game's scene with a location started at once, for play and
// screenshots until the map leads there (`talom --scene location [--level NAME]`). More
// scenes stage moments of a location for looking at them: a later wave with zombies on the
// board, the explanation of an unclear exit, the rewards of a cleared location, the death panel.
#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "game/encounter/Board.h"
#include "game/encounter/Exit.h"
#include "game/encounter/Status.h"
#include "game/scene/LaunchOptions.h"
#include "game/scene/SceneBuilder.h"
#include "game/scene/SceneRegistry.h"
#include "game/scene/SceneWiring.h"
#include "game/scene/Staging.h"
#include "game/screens/GameManager.h"

namespace talom::game {

namespace {

enum class Moment { Start, LaterWave, Cleared, Death, ExitInfo };

// Brings the location to the moment once its first wave is on the board.
class MomentDirector : public engine::Component {
  public:
    Moment moment = Moment::Start;
    void Start() override { StartCoroutine(Run()); }

  private:
    engine::Routine Run() {
        co_await engine::WaitSeconds(0.2f);
        if (moment == Moment::Cleared) Staging::Coordinator().ToggleLevelClearInfo();
        if (moment == Moment::Death) {
            Staging::Require(static_cast<bool>(game::Status::AddHp), "the status's HP");
            game::Status::AddHp(-100);
        }
        if (moment == Moment::ExitInfo)
            SceneWiring::Get<game::Exit>(engine::Engine::Current()->root(), "ExitSign")
                .Invoke(Staging::Coordinator().board);
    }
};

void Build(Moment moment) {
    const LaunchOptions& options = LaunchOptions::Current();
    game::SceneBuilder::Scene scene = game::SceneBuilder::Build({options.debug});
    game::LevelPtr found = Staging::Location(options.level);
    game::SceneBuilder::StartLocation(scene, found, moment == Moment::Start);
    if (moment == Moment::LaterWave) {
        // The third wave (or the last of a shorter location): zombies are dealt from wave 2.
        // The event wave deals no cards (its event panel comes instead), so a wave before it.
        game::LevelPtr level = scene.board->levelData;
        int wave = std::min(3, level->waves);
        if (wave == level->GetEventWave() && wave > 2) --wave;
        level->SetCurrentWave(wave);
        game::SceneWiring::Get<engine::Text>(scene.inGame, "AreaWave").text =
            std::to_string(level->GetCurrentWave()) + "/" + std::to_string(level->waves);
    }
    if (moment != Moment::Start)
        engine::GameObject::Create("MomentDirector")->AddComponent<MomentDirector>()->moment = moment;
}

const SceneRegistrar location("location", "a location of the map, played at once (--level NAME)",
                              [](engine::Engine&) { Build(Moment::Start); });
const SceneRegistrar later("location-wave", "a location at a later wave, zombies on the board",
                           [](engine::Engine&) { Build(Moment::LaterWave); });
const SceneRegistrar cleared("location-cleared", "a location's rewards panel",
                             [](engine::Engine&) { Build(Moment::Cleared); });
const SceneRegistrar exitInfo("location-exit-info", "a location whose exit is not clear yet, explained",
                              [](engine::Engine&) { Build(Moment::ExitInfo); });
const SceneRegistrar death("location-death", "the death panel over a location",
                           [](engine::Engine&) { Build(Moment::Death); });

} // namespace

} // namespace talom::game
