#pragma once
// The title screen: the player's name, the title music and banner, and the play button
// that leads to the name entry, the guided first run or the map.
#include "engine/core/Component.h"
#include "engine/core/Static.h"
#include "engine/ui/Text.h"
#include "game/data/SOLevel.h"

namespace talom::game {

class CanvasQuit;
class InputNamePanel;

class CanvasTitleScreen : public engine::Component {
  public:
    // Shows the name label again with the record's name (after a name was entered).
    static inline engine::Port<void()> UpdateUserName;

    // The location of the guided first run.
    LevelPtr tutorialLevel;
    // "User: " and the record's name; hidden until its first refresh.
    engine::Text* userName = nullptr;
    InputNamePanel* inputNamePanel = nullptr;
    // The quit confirmation the quit button opens.
    CanvasQuit* canvasQuit = nullptr;

    void OnEnable() override;

    // The play button: the name entry, the tutorial, or the map.
    void Play();
    // The quit button: asks for confirmation on the quit panel (whose yes quits).
    void Quit();

  private:
    void _UpdateUserName();
    engine::Routine NameRoutine();
    engine::Routine BannerRoutine();
    // Tells the player, once, what became of a save file that was damaged or mended.
    engine::Routine SaveNoticeRoutine();
    // Hands a fresh copy of the tutorial to the coordinator and fades into it.
    void StartTutorial();
    engine::Routine ToMap();
    engine::Routine ToTutorial();
};

} // namespace talom::game
