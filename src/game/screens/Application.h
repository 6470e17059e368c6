#pragma once
// Leaving the game. The window's frame loop sets `onQuit` (it closes the window); headless,
// a quit is only recorded, so tests and the demo can see that it was asked for.
#include "engine/core/Static.h"

#include <functional>

namespace talom::game {

class Application {
public:
    // Set by the frame loop: ends the program after the current frame.
    static inline std::function<void()> onQuit;
    // True once a quit was asked for in this scene.
    static inline bool quitRequested = false;

    // Asks the program to end.
    static void Quit() {
        quitRequested = true;
        if (onQuit) onQuit();
    }

private:
    static inline const bool registered =
        (engine::StaticRegistry::Register([] { quitRequested = false; }), true);
};

} // namespace talom::game
