#pragma once
// "Quit the game?": opened by the back key (Escape on the desktop) and the title's quit button.
#include "engine/core/Component.h"

namespace talom::game {

class CanvasQuit : public engine::Component {
  public:
    // Opens or closes the panel.
    void Toggle();
    // The panel's buttons: quit, or close the panel.
    void Yes();
    void No();
};

} // namespace talom::game
