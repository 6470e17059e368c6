#pragma once
// The DiscardPanel's port as the run coordinator reaches it. The drop areas fill it in.
#include "engine/core/Static.h"

namespace talom::game {

class DiscardPanel {
public:
    // Plays the panel's "Hide"; its end deactivates the panel.
    static inline engine::Port<void()> Hide;
};

} // namespace talom::game
