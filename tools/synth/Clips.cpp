/*
 * Turns one clip entry into a levelled buffer: a music entry goes to Music::Compose, while another
 * is made by Recipes::Make and then faded at its edges.
 */
#include "Clips.h"

#include "Music.h"
#include "Recipes.h"

namespace talom::tools {

Buffer Clips::Make(const nlohmann::json& clip) {
    const auto seed = clip.value("seed", std::uint64_t(1));
    if (IsMusic(clip)) {
        Buffer b = Music::Compose(clip.at("style").get<std::string>(), clip.value("bars", 8), seed,
                                  clip.value("loop", true));
        // No FadeEdges here: a fade would make a looping piece dip at its seam.
        b.Normalise(-20.0, -1.0);
        return b;
    }
    ClipParams p;
    p.seed = seed;
    p.pitch = clip.value("pitch", 1.0);
    p.tail = clip.value("tail", 1.0);
    p.metal = clip.value("metal", 0) != 0;
    Buffer b = Recipes::Make(clip.at("recipe").get<std::string>(), p);
    b.FadeEdges(0.002, 0.02);
    b.Normalise(-18.0, -1.0);
    // Headroom for the Ogg encoding, whose ripple overshoots a sharp attack a little.
    for (std::size_t i = 0; i < b.Size(); ++i)
        b[i] *= 0.84f;
    return b;
}

} // namespace talom::tools
