#pragma once
// The adverts of the game: the banner of the title and the map, the interstitials when a run
// begins and when a location is cleared, and the rewarded advert some radio requests ask for.
// It owns the advert objects of the service, picks the ad unit of each placement, and turns
// the service's events into the caller's actions.
#include "engine/ads/AdService.h"
#include "engine/core/Component.h"
#include "engine/core/Static.h"

#include <functional>
#include <memory>
#include <string>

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

    // The advert service, set by the scene builder before the object wakes; without one every
    // request and show does nothing.
    std::shared_ptr<engine::AdService> service;

    // Switch a kind of advert off.
    bool disableBannerAds = false;
    bool disableInterstitialAds = false;
    bool disableRewardAds = false;
    // Ask for the kind's test unit instead of the placement's own.
    bool useTestBannerAds = false;
    bool useTestInterstitialAds = false;
    bool useTestRewardAds = false;

    // The ad unit of each placement, and the test unit of each kind.
    std::string titleScreenBannerUnit = "house/banner/title-screen";
    std::string mapBannerUnit = "house/banner/map";
    std::string beginRunInterstitialUnit = "house/interstitial/begin-run";
    std::string levelFinishInterstitialUnit = "house/interstitial/level-finish";
    std::string comRequestRewardedUnit = "house/rewarded/com-request";
    std::string testBannerUnit = "test/banner";
    std::string testInterstitialUnit = "test/interstitial";
    std::string testRewardedUnit = "test/rewarded";

    // The one banner, the last interstitial and the last rewarded advert asked for (may be empty).
    std::shared_ptr<engine::BannerView> bannerView;
    // A panel hid the banner and has not shown it again: a banner asked for meanwhile comes hidden.
    bool bannerHidden = false;
    std::shared_ptr<engine::InterstitialAd> interstitialAd;
    std::shared_ptr<engine::RewardedAd> rewardedAd;

    // What the caller of the rewarded advert on screen wants done (may be empty).
    std::function<void()> OnRewardEarned;
    std::function<void()> OnRewardClosed;
    std::function<void()> OnRewardShowFailed;

    void Awake() override;
    // Starts the service (its answer is not waited for: adverts may be asked for before).
    void Start() override;
    void OnDestroy() override;

    // The unit a request of this placement uses: the kind's test unit when it is switched on,
    // empty for a placement the game does not have.
    std::string BannerUnit(BannerId bannerId) const;
    std::string InterstitialUnit(InterstitialId interstitialId) const;
    std::string RewardedUnit(RewardedId rewardedId) const;

    // Replaces the banner with a new one of this placement at the top; it shows once loaded.
    virtual void RequestBannerAd(BannerId bannerId);
    // Removes the banner for good.
    virtual void DestroyBannerAd();
    // Shows or hides the banner (a panel over the screen hides it while it is open).
    virtual void ShowBannerAd();
    virtual void HideBannerAd();

    // Loads the interstitial of a placement, in place of any earlier one.
    virtual void RequestInterstitialAd(InterstitialId interstitialId);
    // Shows the interstitial if it has loaded; otherwise nothing happens.
    virtual void ShowInterstitial();

    // Loads the rewarded advert of a placement, in place of any earlier one.
    virtual void RequestRewardAd(RewardedId rewardedId);
    // Shows the rewarded advert. Earned and closed run at the end of the frame the service
    // reports them in; show-failed runs after the "no advert" notice. Nothing runs at all
    // while rewarded adverts are off or none was ever asked for.
    virtual void ShowRewardAd(std::function<void()> onRewardEarned, std::function<void()> onRewardClosed,
                              std::function<void()> onRewardShowFailed);

    // The rewarded advert's events.
    void HandleRewardedAdFailedToLoad(const std::string& why);
    void HandleUserEarnedReward();
    void HandleRewardedAdClosed();
    void HandleRewardedAdFailedToShow(const std::string& why);

private:
    engine::Routine EarnedAtEndOfFrame();
    engine::Routine ClosedAtEndOfFrame();
    void ShowFailed();
};

} // namespace talom::game
