#pragma once
// One location pin on the map: its name plate, a tap that opens the preview, the red
// bobbing of the current pin and the check mark of a pin just cleared.
#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/SOLevel.h"

namespace talom::game {

class Pin : public engine::Component {
  public:
    // Units the current pin rises and falls, and seconds of each half of the bob.
    static constexpr float BOB_HEIGHT = 10;
    static constexpr float BOB_SECONDS = 0.3f;

    // The location behind the pin; callers only ever get copies.
    LevelPtr levelData;
    // The location's name on the plate.
    engine::Text* locationName = nullptr;
    // The check-mark child, inactive until shown.
    engine::GameObject* checkMark = nullptr;
    int instanceId = 0;
    // Where the pin stands (canvas position on creation).
    engine::Vec2 orgPos;
    bool isTweenStopped = false;
    // Direction of the next bob.
    bool isUpward = false;
    // The pin's marker.
    engine::Image* image = nullptr;

    void Awake() override;
    // A pin out of sight stops bobbing (the map is rebuilt when it shows again).
    void OnDisable() override;

    // A tap on the pin: the preview of a fresh copy of the location.
    void ShowPinInfo();
    // Turns the pin red and starts it bobbing.
    void SetAsCurrent();
    void ShowCheckMark();
    // Ends the bobbing back at the pin's place.
    void StopTween();
    engine::GameObject* GetCheckMark() const { return checkMark; }
    LevelPtr GetLevelData() const { return levelData ? std::make_shared<SOLevel>(*levelData) : nullptr; }

    // The tween key of the pin's bob.
    std::string TweenKey() const { return std::to_string(instanceId); }

  private:
    // Moves 10 units up or down from where it is (a target with a 0 coordinate), or to the target.
    void Tween(engine::Vec2 target);
};

} // namespace talom::game
