#pragma once
// What the exit and the death panel ask of the map. The map fills these in.
#include "engine/core/Static.h"

#include <string>

namespace talom::game {

class Map {
public:
    // True when the location just left was cleared for the first time (its pin is marked).
    static inline bool clearPrevious = false;
    static inline engine::Port<std::string()> GetName;
    static inline engine::Port<std::string(int mapLevel)> GetLevelName;

private:
    static inline const bool registered = (engine::StaticRegistry::Register([] { clearPrevious = false; }), true);
};

} // namespace talom::game
