#pragma once
// The home view of the in-run screen, built in code: the bed, the radio, the storage and the
// supply package, the bed panel, the radio list, the storage panel and the day-passed overlay.
#include "engine/core/GameObject.h"
#include "game/scene/SceneBuilder.h"

namespace talom::game {

class SceneBuilderHome {
  public:
    // Builds the home under the in-run screen (after its board, hand and panels) and hands
    // it to the screen's CanvasInGame.
    static void Build(engine::GameObject* screen, const SceneBuilder::Scene& scene);
    // Shows the in-run screen at home at once, as the map's home button does behind the fader.
    static void StartHome(const SceneBuilder::Scene& scene);
};

} // namespace talom::game
