/*
 * Stands in for the advert service in tests: its adverts only set flags, count calls and raise
 * events when a method is called, with no clock or drawing. Each Create call both returns the
 * advert and keeps it in a list, so a test drives the same object the game holds.
 */
#include "engine/ads/TestAdService.h"

namespace talom::engine {

void TestAdService::Interstitial::Show() {
    if (!loaded) return;
    loaded = false;
    showing = true;
    ++shows;
}

void TestAdService::Rewarded::Show() {
    if (failNextShow || !loaded) {
        // Any refusal clears failNextShow, even one caused by a missing load; a loaded advert
        // stays loaded, so the following Show can succeed.
        failNextShow = false;
        if (OnAdFailedToShow) OnAdFailedToShow(loaded ? "the test refused the show" : "not loaded");
        return;
    }
    loaded = false;
    showing = true;
    ++shows;
}

void TestAdService::Rewarded::FailLoading(const std::string& why) {
    loaded = false;
    if (OnAdFailedToLoad) OnAdFailedToLoad(why);
}

void TestAdService::Rewarded::Earn() {
    if (OnUserEarnedReward) OnUserEarnedReward();
}

void TestAdService::Rewarded::Close() {
    showing = false;
    if (OnAdClosed) OnAdClosed();
}

void TestAdService::Initialise(const AdConfiguration& config, std::function<void()> onDone) {
    initialised = true;
    configuration = config;
    if (onDone) onDone();
}

std::shared_ptr<BannerView> TestAdService::CreateBanner(const std::string& unitId, AdSize, AdPosition) {
    banners.push_back(std::make_shared<Banner>(unitId));
    return banners.back();
}

std::shared_ptr<InterstitialAd> TestAdService::CreateInterstitial(const std::string& unitId) {
    interstitials.push_back(std::make_shared<Interstitial>(unitId));
    return interstitials.back();
}

std::shared_ptr<RewardedAd> TestAdService::CreateRewarded(const std::string& unitId) {
    rewarded.push_back(std::make_shared<Rewarded>(unitId));
    return rewarded.back();
}

} // namespace talom::engine
