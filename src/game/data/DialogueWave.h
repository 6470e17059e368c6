#pragma once
// A dialogue a location plays at the start of one of its waves.
#include "game/narrative/SODialogue.h"

namespace talom::game {

struct DialogueWave {
    // The wave at which it plays.
    int wave = 0;
    DialoguePtr dialogue;
};

} // namespace talom::game
