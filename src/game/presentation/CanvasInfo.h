#pragma once
// The card information popup's port as the backpack slots reach it. The popup fills it in.
#include "engine/core/Static.h"
#include "game/data/SOCard.h"

namespace talom::game {

class CanvasInfo {
public:
    // Opens (or closes) the information popup of a card.
    static inline engine::Port<void(CardPtr)> ToggleCardInfo;
};

} // namespace talom::game
