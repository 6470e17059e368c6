#pragma once
// The settings panel of the title screen and the map: volumes, mute, screen shake,
// animation speed and full screen. Every change applies and is kept at once.
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/presentation/SlidePanel.h"

#include <array>

namespace talom::game {

class Settings;

class SettingsPanel : public SlidePanel {
  public:
    // How much one tap on - or + moves a volume, in percent.
    static constexpr int VOLUME_STEP = 10;

    // The values shown beside each setting (a switch's label sits on its slab).
    engine::Text* musicValue = nullptr;
    engine::Text* soundValue = nullptr;
    engine::Text* muteValue = nullptr;
    engine::Text* shakeValue = nullptr;
    engine::Text* fullscreenValue = nullptr;
    // The three speed buttons' slabs (1x, 1.5x, 2x); the chosen one is lit.
    std::array<engine::Image*, 3> speedSlabs{};
    // The slab sprites of a chosen and of an idle choice.
    std::string chosenSprite = "ui/button_primary";
    std::string idleSprite = "ui/button";
    void StepMusic(int delta);
    void StepSound(int delta);
    void ToggleMute();
    void ToggleShake();
    void ChooseSpeed(int index);
    void ToggleFullscreen();

  protected:
    void Opened() override;

  private:
    // Hands the changed settings on and shows them.
    void Commit(const Settings& changed);
    void Refresh();
    // "ON" or "OFF" on a switch's label, and its slab lit or not.
    void ShowSwitch(engine::Text* label, bool on);
};

} // namespace talom::game
