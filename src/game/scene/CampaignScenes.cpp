// The campaign's scenes by name: "title" (the game from its first screen), and for
// screenshots and checks "name-entry" (the name panel over the title), "map", "pin-info"
// (the preview of the current pin) and "dialogue" (a dialogue over the map).
#include "game/data/Database.h"
#include "game/scene/LaunchOptions.h"
#include "game/scene/SceneBuilder.h"
#include "game/scene/SceneRegistry.h"
#include "game/scene/SceneWiring.h"
#include "game/scene/StagedPlayer.h"
#include "game/scene/Staging.h"
#include "game/screens/GameManager.h"

#include <algorithm>

namespace talom::game {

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

namespace {

// The scene's options from the command line (--debug turns the status panel's keys on,
// --no-ads the adverts off).
SceneBuilder::Options FromCommandLine() {
    return SceneBuilder::GameOptions();
}

void BuildTitleScene(engine::Engine&) {
    SceneBuilder::Build(FromCommandLine());
}

void BuildMapScene(engine::Engine&) {
    ShowMapAsPlayer(SceneBuilder::Build(FromCommandLine()));
}

void BuildDialogueScene(engine::Engine&) {
    SceneBuilder::Scene scene = SceneBuilder::Build(FromCommandLine());
    ShowMapAsPlayer(scene);
    DialoguePtr d = Staging::Need(Database::Instance.get(), "the database").GetDialogue("D-05");
    Staging::Require(d != nullptr, "the dialogue \"D-05\"");
    Staging::Coordinator().ShowDialogue(d, nullptr, nullptr);
}

void BuildNameEntryScene(engine::Engine&) {
    SceneBuilder::Scene scene = SceneBuilder::Build(FromCommandLine());
    if (!scene.title) return;
    SceneWiring::Child(scene.title, "ReleaseNotes").SetActive(false);
    SceneWiring::Child(scene.title, "InputNamePanel").SetActive(true);
}

void BuildPinInfoScene(engine::Engine&) {
    SceneBuilder::Scene scene = SceneBuilder::Build(FromCommandLine());
    ShowMapAsPlayer(scene);
    Database& database = Staging::Need(Database::Instance.get(), "the database");
    MapPtr map = database.GetCurrentMap();
    Staging::Require(map && !map->pins.empty(), "a current map with pins");
    int index = std::clamp(database.GetSaveData().mapLevel - 1, 0, static_cast<int>(map->pins.size()) - 1);
    Staging::Require(map->pins[index].levelData != nullptr, "the location of the current pin");
    Staging::Coordinator().ShowPinInfo(true, std::make_shared<SOLevel>(*map->pins[index].levelData));
}

game::SceneRegistrar titleScene("title", "the game from its title screen", &BuildTitleScene);
game::SceneRegistrar mapScene("map", "the map screen of a named player", &BuildMapScene);
game::SceneRegistrar nameEntryScene("name-entry", "the name entry over the title screen",
                                    &BuildNameEntryScene);
game::SceneRegistrar pinInfoScene("pin-info", "the preview of the current pin on the map",
                                  &BuildPinInfoScene);
game::SceneRegistrar dialogueScene("dialogue", "a dialogue over the map", &BuildDialogueScene);

} // namespace
} // namespace talom::game
