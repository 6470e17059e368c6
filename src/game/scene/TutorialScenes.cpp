// The guided first run by name, for play and screenshots: "tutorial" (its first wave, the
// hand on the face-down card), "tutorial-exit" (the crowbar taken, the way on shown, its
// line first), "tutorial-drag" (the second wave: the walker turned over, its
// lesson said, then the hand showing the drag) and "tutorial-backpack" (the eighth wave:
// the backpack open, the hand on the shot in its first slot) and "tutorial-store" (the ninth
// wave: four weapons taken, the hand showing the drag into the open backpack) and
// "tutorial-line" (the second wave's walker turned over, its numbers being explained beside it).
#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "game/data/Database.h"
#include "game/data/Persistence.h"
#include "game/encounter/Board.h"
#include "game/encounter/CardSlot.h"
#include "game/encounter/HandCards.h"
#include "game/narrative/CanvasDialogue.h"
#include "game/scene/LaunchOptions.h"
#include "game/scene/SceneBuilder.h"
#include "game/scene/SceneRegistry.h"
#include "game/scene/SceneWiring.h"
#include "game/scene/Staging.h"
#include "game/screens/GameManager.h"

namespace talom::game {
namespace {

enum class Moment { FirstWave, ToExit, Drag, Backpack, Store, Line };

// Seconds each staged moment waits before it acts, so that the wave has been dealt and its
// lesson has begun; and how long a line is left up before it is read.
constexpr float SETTLE = 0.8f;
constexpr float READING = 1.2f;

void CloseDialogue() {
    Staging::Coordinator().canvasDialogue->SetActive(false);
}

// Plays the player's part up to the moment.
class TutorialDirector : public engine::Component {
  public:
    Moment moment = Moment::FirstWave;
    void Start() override { StartCoroutine(Run()); }

  private:
    static void TapEveryCard() {
        for (CardSlot* slot : Staging::Coordinator().board->cardSlots)
            if (slot->GetCard()) slot->Tap();
    }
    engine::Routine Run() {
        co_await engine::WaitSeconds(SETTLE);
        if (moment == Moment::ToExit) {
            // The crowbar turned over, its line read, taken: the way on is shown.
            TapEveryCard();
            co_await engine::WaitSeconds(READING);
            CloseDialogue();
            TapEveryCard();
            co_await engine::WaitSeconds(READING);
            CloseDialogue();
        } else if (moment == Moment::Drag || moment == Moment::Line) {
            // The crowbar of the first wave in the hand, then the walker turned over.
            Staging::Require(static_cast<bool>(HandCards::AddToHand), "the hand");
            HandCards::AddToHand(Staging::Card("WM-02"), {540, 1050});
            co_await engine::WaitSeconds(0.6f);
            TapEveryCard();
            co_await engine::WaitSeconds(READING);
            if (moment == Moment::Drag) {
                CloseDialogue();
                co_return;
            }
            // Its first line read, the second (the walker's numbers) being written out.
            for (int tap = 0; tap < 2; ++tap) {
                SceneWiring::Get<CanvasDialogue>(*Staging::Coordinator().canvasDialogue).OnPointerClick({});
                co_await engine::WaitSeconds(0.6f);
            }
        } else if (moment == Moment::Store) {
            // Four weapons turned over and taken, then the backpack opened to store them.
            // One at a time: the board takes no tap while a card flies into the hand.
            TapEveryCard();
            co_await engine::WaitSeconds(0.4f);
            for (int i = 0; i < 9; ++i) {
                CardSlot* slot = Staging::Coordinator().board->cardSlots[i];
                if (!slot->GetCard()) continue;
                slot->Tap();
                co_await engine::WaitSeconds(0.5f);
            }
            co_await engine::WaitSeconds(READING);
            CloseDialogue();
            Staging::Coordinator().ToggleBackpack();
            co_await engine::WaitSeconds(READING);
            CloseDialogue();
        } else if (moment == Moment::Backpack) {
            co_await engine::WaitSeconds(READING);
            CloseDialogue();
            Staging::Coordinator().ToggleBackpack();
        }
    }
};

void Build(Moment moment, int wave) {
    SceneBuilder::Scene scene = SceneBuilder::Build({LaunchOptions::Current().debug});
    LevelPtr tutorial = Staging::Location("Tutorial");
    // A staged lesson never touches the player's campaign: whatever it saves (finishing the
    // tutorial writes a fresh record) goes to a file of its own beside the real one.
    Persistence::SetSaveFile(Persistence::SaveFile() + ".staged");
    // As the title starts it: a named player, an empty backpack.
    SaveData& save = Staging::Need(Database::Instance.get(), "the database").GetSaveData();
    if (save.name == "_TEMP_") save.name = "Scout";
    save.isTutorialDone = false;
    save.deck.clear();
    SceneBuilder::StartLocation(scene, tutorial);
    scene.board->levelData->SetCurrentWave(wave);
    SceneWiring::Get<engine::Text>(scene.inGame, "AreaWave").text =
        std::to_string(wave) + "/" + std::to_string(tutorial->waves);
    engine::GameObject::Create("TutorialDirector")->AddComponent<TutorialDirector>()->moment = moment;
}

const game::SceneRegistrar first("tutorial", "the guided first run from its first wave",
                                 [](engine::Engine&) { Build(Moment::FirstWave, 1); });
const game::SceneRegistrar toExit("tutorial-exit", "the tutorial's first wave done: the way on is shown",
                                  [](engine::Engine&) { Build(Moment::ToExit, 1); });
const game::SceneRegistrar drag("tutorial-drag",
                                "the tutorial's second wave: a zombie and the drag to fight it",
                                [](engine::Engine&) { Build(Moment::Drag, 2); });
const game::SceneRegistrar line("tutorial-line",
                                "the tutorial's second wave: the walker's numbers explained beside it",
                                [](engine::Engine&) { Build(Moment::Line, 2); });
const game::SceneRegistrar store("tutorial-store",
                                 "the tutorial's storing lesson: cards dragged into the backpack",
                                 [](engine::Engine&) { Build(Moment::Store, 9); });
const game::SceneRegistrar backpack("tutorial-backpack", "the tutorial's backpack lesson, the backpack open",
                                    [](engine::Engine&) { Build(Moment::Backpack, 8); });

} // namespace
} // namespace talom::game
