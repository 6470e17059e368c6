#pragma once
// The player's comforts on the title screen and the map: the settings panel behind a gear
// button, and the statistics panel of past runs on the title screen.
#include "engine/core/GameObject.h"

namespace talom::game {

class SettingsPanel;
class StatsPanel;

class SceneBuilderComforts {
  public:
    // Gear and statistics buttons top left on the title screen, under the advert strip,
    // with their panels over the screen.
    static void AttachToTitle(engine::GameObject* titleScreen);
    // The gear button top left on the map, under the header, with its panel.
    static void AttachToMap(engine::GameObject* mapScreen);
    static SettingsPanel* BuildSettingsPanel(engine::GameObject* screen);
    static StatsPanel* BuildStatsPanel(engine::GameObject* screen);
};

} // namespace talom::game
