#pragma once
// Leaving the game: the window's frame loop ends once a quit was asked for; headless, the
// request is only recorded, so tests can see it.
#include "engine/core/Static.h"

namespace talom::game {

class Application {
  public:
    // True once a quit was asked for in this scene.
    static inline bool quitRequested = false;

    // Asks the program to end.
    static void Quit() { quitRequested = true; }

  private:
    static inline const bool registered =
        (engine::StaticRegistry::Register([] { quitRequested = false; }), true);
};

} // namespace talom::game
