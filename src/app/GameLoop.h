#pragma once
// Runs the game: the window's frame loop, or a headless screenshot.
#include "app/AppOptions.h"

namespace talom::app {

class GameLoop {
public:
    // Opens the window at the options' scene and plays until it closes. Returns the exit code.
    static int RunWindow(const AppOptions& options);
    // Builds the scene offscreen, runs `options.frames` frames of 1/60 s and writes the PNG.
    static int RunScreenshot(const AppOptions& options);
};

} // namespace talom::app
