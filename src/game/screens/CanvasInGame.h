#pragma once
// The in-run screen's home switch, as the coordinator and the exit reach it. The in-run
// screen fills the port in.
#include "engine/core/Static.h"

namespace talom::game {

class CanvasInGame {
public:
    // The screen shows home instead of a location.
    static inline bool isHome = false;
    // Shows the board (false) or the home view (true) and sets isHome.
    static inline engine::Port<void(bool)> ShowHome;

private:
    static inline const bool registered = (engine::StaticRegistry::Register([] { isHome = false; }), true);
};

} // namespace talom::game
