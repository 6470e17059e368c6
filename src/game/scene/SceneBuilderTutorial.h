#pragma once
// The guided first run in the scene: the pointing hand's template and the tutorial on the
// board's object, with what it points at and the lines it says.
#include "engine/core/GameObject.h"
#include "game/scene/SceneBuilder.h"

namespace talom::game {

class SceneBuilderTutorial {
  public:
    // The scene object name of every hand pointer: the bot finds the hint by it.
    static constexpr const char* POINTER_NAME = "HandPointer";
    // The hand's picture is drawn this big; its fingertip is the object's position.
    static constexpr float POINTER_SIZE = 170;

    // The hand pointer's template: the picture with its HandPointer, taking no taps.
    static engine::GameObject* BuildHandPointer(engine::GameObject* parent);
    // Puts the tutorial on the board's object and sets its references. Call once the in-run
    // screen is built.
    static void Build(const SceneBuilder::Scene& scene);
};

} // namespace talom::game
