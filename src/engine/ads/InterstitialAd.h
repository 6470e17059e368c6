#pragma once
// A full-screen advert shown between two moments of play.
#include "engine/ads/AdRequest.h"

namespace talom::engine {

class InterstitialAd {
  public:
    virtual ~InterstitialAd() = default;
    // Starts loading in the background.
    virtual void LoadAd(const AdRequest& request) = 0;
    // True when Show would put the advert up now.
    virtual bool IsLoaded() const = 0;
    // Puts the advert over the game; the player closes it.
    virtual void Show() = 0;
};

} // namespace talom::engine
