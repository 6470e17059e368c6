/*
 * Stands between the game and the advert service: it chooses units, holds the advert objects and
 * passes events back to the caller. Interstitial and rewarded adverts take two steps, a request
 * that loads and a later show, and a show does not wait for a load still under way. On the
 * rewarded path ShowRewardAd stores three actions, and the service's events reach the Handle
 * methods through callbacks set at request time. Earned and closed are then put off by a
 * coroutine, while a failure to show is acted on at once.
 */
#include "game/ads/AdManager.h"

#include "game/data/Utils.h"

namespace talom::game {

using namespace engine;

void AdManager::Awake() {
    Instance.Claim(this);
}

void AdManager::Start() {
    AdConfiguration configuration;
    configuration.pauseAppWhileShowing = true;
    configuration.sameAppKey = true;
    if (service) service->Initialise(configuration, {});
}

void AdManager::OnDestroy() {
    Instance.Release(this);
}

std::string AdManager::BannerUnit(BannerId bannerId) const {
    if (useTestBannerAds) return testBannerUnit;
    switch (bannerId) {
    case BannerId::TitleScreen: return titleScreenBannerUnit;
    case BannerId::Map: return mapBannerUnit;
    }
    return "";
}

std::string AdManager::InterstitialUnit(InterstitialId interstitialId) const {
    if (useTestInterstitialAds) return testInterstitialUnit;
    switch (interstitialId) {
    case InterstitialId::BeginRun: return beginRunInterstitialUnit;
    case InterstitialId::LevelFinish: return levelFinishInterstitialUnit;
    }
    return "";
}

std::string AdManager::RewardedUnit(RewardedId rewardedId) const {
    if (useTestRewardAds) return testRewardedUnit;
    switch (rewardedId) {
    case RewardedId::ComRequest: return comRequestRewardedUnit;
    }
    return "";
}

// ---- Banner ---------------------------------------------------------------------------

void AdManager::RequestBannerAd(BannerId bannerId) {
    // The old banner goes before the checks, so a request that stops there still leaves no banner
    // of an earlier screen behind.
    DestroyBannerAd();
    if (disableBannerAds || !service) return;
    bannerView = service->CreateBanner(BannerUnit(bannerId), AdSize::Banner, AdPosition::Top);
    // A panel that hid the banner is still open (a screen asked for its banner under it).
    if (bannerView && bannerHidden) bannerView->Hide();
    // Loading comes after the hiding, so a banner that must stay out of sight is already hidden
    // when its load begins.
    if (bannerView) bannerView->LoadAd(AdRequest{});
}

void AdManager::DestroyBannerAd() {
    if (!bannerView) return;
    bannerView->Destroy();
    // With the pointer dropped, a second call returns at once and the show and hide methods pass
    // over the destroyed banner.
    bannerView.reset();
}

void AdManager::ShowBannerAd() {
    // Cleared even when there is no banner yet, so that the next one requested is not hidden.
    bannerHidden = false;
    if (disableBannerAds) return;
    if (bannerView) bannerView->Show();
}

void AdManager::HideBannerAd() {
    bannerHidden = true;
    if (bannerView) bannerView->Hide();
}

// ---- Interstitial ---------------------------------------------------------------------

void AdManager::RequestInterstitialAd(InterstitialId interstitialId) {
    if (disableInterstitialAds || !service) return;
    interstitialAd = service->CreateInterstitial(InterstitialUnit(interstitialId));
    if (interstitialAd) interstitialAd->LoadAd(AdRequest{});
}

void AdManager::ShowInterstitial() {
    if (disableInterstitialAds) return;
    if (interstitialAd && interstitialAd->IsLoaded()) interstitialAd->Show();
}

// ---- Rewarded -------------------------------------------------------------------------

void AdManager::RequestRewardAd(RewardedId rewardedId) {
    if (disableRewardAds || !service) return;
    rewardedAd = service->CreateRewarded(RewardedUnit(rewardedId));
    if (!rewardedAd) return;
    // The callbacks live in the advert, which is shared and may outlast this component. They hold
    // a handle and test it, so a late event after destruction is dropped.
    Handle<AdManager> self(this);
    rewardedAd->OnAdFailedToLoad = [self](const std::string& why) {
        if (self) self->HandleRewardedAdFailedToLoad(why);
    };
    rewardedAd->OnUserEarnedReward = [self] {
        if (self) self->HandleUserEarnedReward();
    };
    rewardedAd->OnAdClosed = [self] {
        if (self) self->HandleRewardedAdClosed();
    };
    rewardedAd->OnAdFailedToShow = [self](const std::string& why) {
        if (self) self->HandleRewardedAdFailedToShow(why);
    };
    // Loading comes last, so an event raised from within the call already finds its callback in
    // place.
    rewardedAd->LoadAd(AdRequest{});
}

void AdManager::ShowRewardAd(std::function<void()> onRewardEarned, std::function<void()> onRewardClosed,
                             std::function<void()> onRewardShowFailed) {
    if (disableRewardAds || !rewardedAd) return;
    // Stored before the show, so that events raised during it find the new actions and not those
    // of an earlier show.
    OnRewardEarned = std::move(onRewardEarned);
    OnRewardClosed = std::move(onRewardClosed);
    OnRewardShowFailed = std::move(onRewardShowFailed);
    // Held for the call: a show-failed action may ask for the next advert in its place.
    std::shared_ptr<RewardedAd> ad = rewardedAd;
    if (ad->IsLoaded()) ad->Show();
    else ShowFailed();
}

void AdManager::HandleRewardedAdFailedToLoad(const std::string&) {}

void AdManager::HandleUserEarnedReward() {
    StartCoroutine(EarnedAtEndOfFrame());
}

void AdManager::HandleRewardedAdClosed() {
    StartCoroutine(ClosedAtEndOfFrame());
}

void AdManager::HandleRewardedAdFailedToShow(const std::string&) {
    ShowFailed();
}

// Reached from two sides: an advert that has not loaded and a failure reported by the service. The
// action runs from a copy because it may call ShowRewardAd, which replaces the stored function
// while the old one is still running.
void AdManager::ShowFailed() {
    Utils::ShowUnableToShowRewardAd();
    // It stays stored: a later failure of the same show runs it again.
    if (std::function<void()> failed = OnRewardShowFailed) failed();
}

Routine AdManager::EarnedAtEndOfFrame() {
    co_await EndOfFrame{};
    // Taken out and cleared before the call, so a second event finds nothing to run. Clearing
    // afterwards would wipe the action of a new show started from within this one.
    std::function<void()> earned = std::move(OnRewardEarned);
    OnRewardEarned = {};
    if (earned) earned();
}

Routine AdManager::ClosedAtEndOfFrame() {
    co_await EndOfFrame{};
    // The same take-and-clear as for the earned action. The two do not depend on each other:
    // closed runs whether or not a reward was earned.
    std::function<void()> closed = std::move(OnRewardClosed);
    OnRewardClosed = {};
    if (closed) closed();
}

} // namespace talom::game
