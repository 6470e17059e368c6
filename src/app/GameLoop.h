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
    // Builds the scene offscreen, draws `options.frames` frames of 1/60 s and writes the cost
    // of each (update and draw, in ms, one a line) to `options.frameTimes`.
    static int RunFrameTimes(const AppOptions& options);
    // Lets the bot play (--autoplay): headless, or in a window at the options' speed.
    // Prints a summary line per campaign; 3 when a rule of the game broke.
    static int RunAutoplay(const AppOptions& options);
    // Shows the replay of `options.replay` in a window, session after session, at 1x (Space
    // pauses; 1, 4 and 6 play at 1x, 4x and 16x; Escape closes). 2 when it cannot be read.
    static int RunReplay(const AppOptions& options);
};

} // namespace talom::app
