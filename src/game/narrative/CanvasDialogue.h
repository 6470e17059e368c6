#pragma once
// The dialogue player's port as the run coordinator reaches it. The dialogue player fills it in.
#include "engine/core/Static.h"
#include "game/narrative/SODialogue.h"

#include <functional>

namespace talom::game {

class CanvasDialogue {
public:
    static inline engine::Port<void(DialoguePtr, std::function<void()>, std::function<void()>)> SetDialogue;
};

} // namespace talom::game
