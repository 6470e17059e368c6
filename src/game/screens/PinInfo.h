#pragma once
// The location preview: name, thumbnail, run length, entry cost and rewards, and the
// begin button that pays the supplies and fades into the location.
#include "engine/core/Component.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/SOLevel.h"

namespace talom::game {

class PinInfo : public engine::Component {
  public:
    engine::Text* levelName = nullptr;
    // "Run length: {0}" with the waves in the run length's red.
    engine::Text* levelWaves = nullptr;
    // The supplies cost, "{0}".
    engine::Text* suppliesReq = nullptr;
    engine::Text* suppliesReward = nullptr;
    engine::Text* moneyReward = nullptr;
    engine::Image* thumbnail = nullptr;
    // Found on creation; has the state "SlideOut".
    engine::Animator* anim = nullptr;

    // The previewed location (a copy); setting it fills the panel.
    const LevelPtr& LevelData() const { return levelData; }
    void LevelData(LevelPtr value) { SetLevelData(std::move(value)); }

    void Awake() override;
    void OnEnable() override;

    // The begin button: enters the location when rest and supplies allow.
    void Begin();
    // The close button: slides the preview out.
    void Close();
    // The end of "SlideOut".
    void Disable();

  private:
    void SetLevelData(LevelPtr data);
    // Shakes the cost and says why the location cannot be entered.
    void RefuseForSupplies();
    engine::Routine EnterLocation(float cost);

    LevelPtr levelData;
};

} // namespace talom::game
