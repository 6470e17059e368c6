#pragma once
// The sound effects: each recipe makes one kind of sound from noise, oscillators and filters,
// shaped by the clip's parameters (seed, pitch, tail, metal).
#include "Buffer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace talom::tools {

struct ClipParams {
    std::uint64_t seed = 1;
    double pitch = 1.0;
    double tail = 1.0;
    bool metal = false;
};

class Recipes {
  public:
    static constexpr int RATE = 32000;
    // Makes the named recipe; throws std::invalid_argument for a name it does not know.
    static Buffer Make(const std::string& recipe, const ClipParams& p);
    static std::vector<std::string> Names();
};

} // namespace talom::tools
