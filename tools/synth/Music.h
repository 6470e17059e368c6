#pragma once
// Music: short pieces in the game's mood (slow minor chords, low pulses, plucked figures),
// composed from a style and a seed. Looping pieces wrap their tails into their start so that
// they loop without a seam.
#include "Buffer.h"

#include <cstdint>
#include <string>

namespace talom::tools {

class Music {
  public:
    static constexpr int RATE = 32000;
    // Throws std::invalid_argument for a style it does not know.
    static Buffer Compose(const std::string& style, int bars, std::uint64_t seed, bool loop);
};

} // namespace talom::tools
