#pragma once
// One clip of clips.json made ready to play: the music composed, or the sound effect made from
// its recipe, faded at its edges and levelled to the game's loudness. The build makes every clip
// this way into files; an installed game makes them this way when first run.
#include "Buffer.h"

#include <nlohmann/json.hpp>

namespace talom::tools {

class Clips {
  public:
    // Throws std::invalid_argument (an unknown recipe or style) or nlohmann::json::exception
    // (a malformed entry).
    static Buffer Make(const nlohmann::json& clip);
    static bool IsMusic(const nlohmann::json& clip) { return clip.value("recipe", std::string()) == "music"; }
};

} // namespace talom::tools
