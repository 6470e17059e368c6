#pragma once
// The tally of a run that ended at 0 HP, and the restart on a fresh save record.
#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Text.h"

namespace talom::game {

class DeathPanel : public engine::Component, public engine::IPointerClickHandler {
  public:
    engine::Text* days = nullptr;
    engine::Text* zombies = nullptr;
    engine::Text* mapName = nullptr;
    engine::Text* levelName = nullptr;
    // Taps restart once the panel's animation allowed it (never cleared again).
    bool tapEnabled = false;

    void OnEnable() override;
    void OnPointerClick(const engine::PointerEventData& e) override;
    void EnableTap() { tapEnabled = true; }

  private:
    engine::Routine Restart();
    bool restarting = false;
};

} // namespace talom::game
