#pragma once
// The content the screens add to the catalogue: the random events and the radio requests,
// read once from the content root (Database::contentRoot) and checked together. A fault in
// either stops the game with every fault's file, entry and field, as the catalogue's do.
// (The house adverts are read from the same root but are optional: a faulty file leaves the
// game without adverts; see HouseAdverts.)
#include "game/home/SOCom.h"
#include "game/narrative/SOEvent.h"

#include <vector>

namespace talom::game {

struct SceneContent {
    std::vector<EventPtr> events;
    std::vector<ComPtr> coms;

    // Reads both files of the content root against the loaded catalogue (none without a
    // Database); throws ContentFault naming every fault.
    static SceneContent Load();
};

} // namespace talom::game
