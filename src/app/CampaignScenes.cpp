// The campaign's scenes by name: "title" (the game from its first screen), "map" and
// "dialogue" (straight onto the map, and a dialogue over it, for screenshots and checks).
#include "app/AppOptions.h"
#include "app/SceneBuilder.h"
#include "app/SceneRegistry.h"
#include "game/data/Database.h"
#include "game/screens/GameManager.h"

namespace talom::game {
namespace {

// A player who has a name and has done the tutorial, for the scenes that skip the title. An
// unnamed record is dressed up in memory only (never written): a few days into the campaign,
// four pins open and the trader about. A named record is shown as it is.
void ShowMapAsPlayer(const SceneBuilder::Scene& scene) {
    if (!Database::Instance) return;
    SaveData& save = Database::Instance->GetSaveData();
    if (save.name == "_TEMP_") {
        save.name = "Scout";
        save.isTutorialDone = true;
        save.mapLevel = 4;
        save.day = 3;
        save.supplies = 1.75f;
        save.showMapTrader = true;
    }
    if (scene.title) scene.title->SetActive(false);
    if (scene.gameManager) scene.gameManager->ShowCanvasMap(true);
}

// The scene's options from the command line (--debug turns the status panel's keys on).
SceneBuilder::Options FromCommandLine() { return {app::AppOptions::Current().debug}; }

void BuildTitleScene(engine::Engine&) { SceneBuilder::Build(FromCommandLine()); }

void BuildMapScene(engine::Engine&) { ShowMapAsPlayer(SceneBuilder::Build(FromCommandLine())); }

void BuildDialogueScene(engine::Engine&) {
    SceneBuilder::Scene scene = SceneBuilder::Build(FromCommandLine());
    ShowMapAsPlayer(scene);
    if (Database::Instance && scene.gameManager)
        if (DialoguePtr d = Database::Instance->GetDialogue("D-05")) scene.gameManager->ShowDialogue(d, nullptr, nullptr);
}

app::SceneRegistrar titleScene("title", "the game from its title screen", &BuildTitleScene);
app::SceneRegistrar mapScene("map", "the map screen of a named player", &BuildMapScene);
app::SceneRegistrar dialogueScene("dialogue", "a dialogue over the map", &BuildDialogueScene);

} // namespace
} // namespace talom::game
