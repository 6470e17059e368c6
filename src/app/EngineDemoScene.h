#pragma once
// The "engine-demo" scene: one of every widget kind, drawn and working, until the game's own
// screens exist. Tests build it to check the renderer and the window.
#include "engine/core/Engine.h"

namespace talom::app {

// Builds the demo under the engine's root. Object names the tests look up: "Title", "HPFill",
// "AVFill", "RedBox", "Star", "Paragraph", "Button", "ButtonLabel", "Clicks", "NameField",
// "ScrollView", "Fisheye", "Ripple", "Flash".
void BuildEngineDemo(engine::Engine& engine);

} // namespace talom::app
