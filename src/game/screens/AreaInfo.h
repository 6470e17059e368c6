#pragma once
// The header's location name and wave counter, as the run coordinator and the exit reach
// them. The header fills these ports in.
#include "engine/core/Static.h"

#include <string>

namespace talom::game {

class AreaInfo {
public:
    static inline engine::Port<void()> SetWaveTextAsCleared;
    static inline engine::Port<void()> AddWave;
    static inline engine::Port<void(int current, int total)> SetAreaWave;
    static inline engine::Port<void(std::string)> SetAreaName;
};

} // namespace talom::game
