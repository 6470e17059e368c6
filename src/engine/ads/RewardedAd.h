#pragma once
// A full-screen advert that pays the player for watching it to the end. Its outcome comes
// back through the events, which the service raises on the main thread.
#include "engine/ads/AdRequest.h"

#include <functional>
#include <string>

namespace talom::engine {

class RewardedAd {
  public:
    virtual ~RewardedAd() = default;
    // Starts loading in the background.
    virtual void LoadAd(const AdRequest& request) = 0;
    // True when Show would put the advert up now.
    virtual bool IsLoaded() const = 0;
    // Puts the advert over the game; the events tell how it went.
    virtual void Show() = 0;

    // The advert could not be loaded (why).
    std::function<void(const std::string&)> OnAdFailedToLoad;
    // The player watched long enough to earn the reward.
    std::function<void()> OnUserEarnedReward;
    // The player closed the advert (earned or not).
    std::function<void()> OnAdClosed;
    // The advert could not be put up (why).
    std::function<void(const std::string&)> OnAdFailedToShow;
};

} // namespace talom::engine
