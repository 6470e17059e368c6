#pragma once
// The advert placements.
// Minimal declaration made with the card data: only what the wave generator calls.
// The advert placements' owner completes this class.
#include "engine/core/Component.h"
#include "engine/core/Static.h"

#include <functional>

namespace talom::game {

// Banner placements.
enum class BannerId { TitleScreen = 0, Map = 1 };

// Interstitial placements.
enum class InterstitialId { BeginRun = 0, LevelFinish = 1 };
// Rewarded placements.
enum class RewardedId { ComRequest = 0 };

class AdManager : public engine::Component {
  public:
    static inline engine::InstanceSlot<AdManager> Instance;

    // The top banner of a screen: asked for, hidden while a full panel covers it, shown again.
    virtual void RequestBannerAd(BannerId) {}
    virtual void HideBannerAd() {}
    virtual void ShowBannerAd() {}

    // Loads the interstitial of a placement so that it is ready when it is shown.
    virtual void RequestInterstitialAd(InterstitialId id) = 0;
    // Shows the loaded interstitial (a cleared location shows one).
    virtual void ShowInterstitial() {}

    // --- Rewarded adverts (the radio requests). Until the advert service lands these stand in:
    // loading does nothing and showing grants the reward at once.
    // Loads the rewarded advert of a placement.
    virtual void RequestRewardAd(RewardedId id) { (void)id; }
    // Shows the loaded rewarded advert; exactly one of the three actions follows.
    virtual void ShowRewardAd(std::function<void()> onRewardEarned, std::function<void()> onRewardClosed,
                              std::function<void()> onRewardShowFailed) {
        (void)onRewardClosed;
        (void)onRewardShowFailed;
        if (onRewardEarned) onRewardEarned();
    }
};

} // namespace talom::game
