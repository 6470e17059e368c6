/*
 * Picks a card's pictures and sounds at random; the face is stored in the card on first request,
 * the rest are drawn afresh on each call.
 */
#include "game/data/SOCard.h"

#include "engine/platform/Random.h"

namespace talom::game {

using engine::Random;

namespace {

// A uniformly random element, or an invalid clip for an empty list.
engine::AudioClip PickClip(const std::vector<engine::AudioClip>& clips) {
    if (clips.empty()) return {};
    return clips[Random::Range(0, static_cast<int>(clips.size()))];
}

} // namespace

const std::string& SOCard::Face() {
    // Stays empty while there are no face pictures, so a later call tries again; with three,
    // Range(0, 3) gives index 0 to 2.
    if (face.empty() && !faces.empty()) face = faces[Random::Range(0, static_cast<int>(faces.size()))];
    return face;
}

std::string SOCard::BG() const {
    if (bg.empty()) return {};
    return bg[Random::Range(0, static_cast<int>(bg.size()))];
}

engine::AudioClip SOCard::GetUseSFX() const {
    return PickClip(sfxUse);
}
engine::AudioClip SOCard::GetSpawnSFX() const {
    return PickClip(sfxSpawn);
}
engine::AudioClip SOCard::GetDespawnSfx() const {
    return PickClip(sfxDespawn);
}

} // namespace talom::game
